#include "print/line_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/byte_blocks.h"
#include "platform/charset.h"
#include "platform/program_state.h"
#include "platform/unicode_text.h"
#include "print/escape_commands.h"
#include "settings/settings.h"

namespace {

constexpr int kCR = 13, kLF = 10, kFormFeed = 12, kTab = 9;

// Wrap off: the rest of the source line is dropped, up to its line end.
void SkipRestOfLine(ByteFile& text) {
  for (;;) {
    int c = text.ReadByte();
    if (c < 0 || c == kLF) break;
    if (c == kCR) {
      ConsumeLineFeedAfterCr(text);
      break;
    }
  }
}

// The line being built and what its length counts.
struct LineBuild {
  Text<255>& line;
  PrintRunState& run;  // the job's state: the encoding, the escape, the counts it keeps
  FontOptions& font;  // the job's font: the line length and the code page, escape commands change it
  int allowance = 0;   // bytes of printer codes, which take no column
  int excess = 0;      // bytes of UTF-8 characters beyond the columns they take
  bool taken = false;  // text of this line, not only the continuation prefix
  // The last character put in, where its bytes begin (-1 when printer codes
  // or a tab came after it), so that a combining mark can join it.
  int lastAt = -1;
  char32_t last = 0;
  bool lastReplaced = false;
  int lastExcess = 0;

  int Limit() const { return font.MaxCharsPerLine + allowance + excess; }
  // The bytes the line may hold before it passes its limit, or its 255.
  int Last() const { return std::min(Limit(), static_cast<int>(Text<255>::kCapacity)); }
  int Columns() const { return static_cast<int>(line.size()) - allowance - excess; }
  void Codes() { lastAt = -1; }
  // The code page a UTF-8 text prints in with the line's font.
  charset::CodePage Page() const {
    return font.Typeface < 4 ? charset::CodePage::k437 : charset::CodePage::k1252;
  }
  // The last byte of the line is plain, byte.
  void TookPlain(uint8_t byte) {
    taken = true;
    lastAt = static_cast<int>(line.size()) - 1, last = byte;
    lastReplaced = false, lastExcess = 0;
  }
};

// The rest of the UTF-8 character whose first byte lead was just read, as
// one character; a byte that starts none stands for one of its own, which
// no code page prints: kNotACharacter.
constexpr char32_t kNotACharacter = 0xFFFD;
char32_t ReadCharacter(ByteFile& text, int lead) {
  uint8_t bytes[4] = {static_cast<uint8_t>(lead)};
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  std::size_t got = 1;
  while (got < length && !text.Eof()) {
    std::size_t buffered;
    const uint8_t next = *text.Buffered(&buffered);
    if ((next & 0xC0) != 0x80) break;  // not part of this character: left for the next read
    bytes[got++] = static_cast<uint8_t>(text.ReadByte());
  }
  char32_t ch;
  return charset::DecodeUtf8(bytes, got, &ch) == got ? ch : kNotACharacter;
}

enum class Fit {
  kIn,
  kEndsBefore,  // the line ends before the character
  kDropped,     // nothing of it fits: dropped, as bytes past 255 are
};

// Appends the bytes that print ch in the symbol set the line's font uses.
// In UTF-8 a character goes in whole or not at all; one that would take the
// line more than a column past its limit (a wide one) or past its 255 bytes
// ends the line before it, unless the line holds no text yet.
Fit AppendCharacter(LineBuild& b, char32_t ch) {
  if (ch == charset::kByteOrderMark) return Fit::kIn;  // marks the encoding, prints nothing
  const int at = static_cast<int>(b.line.size());
  bool replaced = false;
  int excess = 0;
  if (b.run.utf8Output) {
    replaced = ch == kNotACharacter;
    const std::string bytes =
        replaced ? std::string(1, charset::kReplacement) : charset::EncodeUtf8(ch);
    const int columns = replaced ? 1 : charset::ColumnsOf(ch);
    const bool pastLimit = columns > 0 && b.Columns() + columns > b.font.MaxCharsPerLine + 1;
    const bool pastEnd = bytes.size() > Text<255>::kCapacity - b.line.size();
    if (b.taken && (pastLimit || pastEnd)) return Fit::kEndsBefore;
    if (pastEnd) return Fit::kDropped;
    b.line.append(bytes);
    excess = static_cast<int>(bytes.size()) - columns;
  } else {
    b.line.append(charset::ToCodePage(ch, b.Page(), &replaced));
  }
  if (replaced) ++b.run.replacedChars;
  b.excess += excess;
  b.taken = true;
  b.lastAt = at, b.last = ch, b.lastReplaced = replaced, b.lastExcess = excess;
  return Fit::kIn;
}

// Puts ch in the line; a mark that composes with the character before it
// takes that character's place as the one they make.
Fit PutCharacter(LineBuild& b, char32_t ch) {
  const char32_t both = b.lastAt >= 0 ? charset::Compose(b.last, ch) : 0;
  if (both == 0) return AppendCharacter(b, ch);
  const auto lastAt = static_cast<std::size_t>(b.lastAt);
  const std::string lastBytes(b.line.view().substr(lastAt));
  const char32_t last = b.last;
  const bool lastReplaced = b.lastReplaced;
  const int lastExcess = b.lastExcess;
  b.line.truncate(lastAt);
  b.excess -= lastExcess;
  if (lastReplaced) --b.run.replacedChars;
  // The one they make takes no more room than the two did.
  const bool taken = b.taken;
  b.taken = false;
  const Fit fit = AppendCharacter(b, both);
  b.taken = b.taken || taken;
  if (fit == Fit::kIn) return fit;
  // No room for the one they make after all: the mark is dropped.
  b.line.append(lastBytes);
  b.excess += lastExcess;
  if (lastReplaced) ++b.run.replacedChars;
  b.lastAt = static_cast<int>(lastAt), b.last = last, b.lastReplaced = lastReplaced;
  b.lastExcess = lastExcess;
  return Fit::kDropped;
}

// Whether ch, after the line's last character, joins it.
bool JoinsLast(const LineBuild& b, char32_t ch) {
  return ch != 0 && (charset::Compose(b.last, ch) != 0 ||
                     (b.run.utf8Output && charset::ColumnsOf(ch) == 0));
}

// Marks that follow the character a line ends with join it there, so that
// a line cut at its limit does not part a letter from its accent.
void JoinFollowingMarks(ByteFile& text, LineBuild& b) {
  while (b.lastAt >= 0 && !text.Eof()) {
    // What follows is looked at in the buffer where it can be, so that the
    // line's end does not throw the buffer away.
    std::size_t buffered;
    const uint8_t* bytes = text.Buffered(&buffered);
    if (bytes[0] < 0x80) break;
    if (char32_t next; charset::DecodeUtf8(bytes, buffered, &next) > 0 && !JoinsLast(b, next))
      break;
    const int64_t at = text.Position();
    const int lead = text.ReadByte();
    const char32_t ch = ReadCharacter(text, lead);
    if (!JoinsLast(b, ch) || PutCharacter(b, ch) == Fit::kEndsBefore) {
      text.Seek(at);
      break;
    }
  }
}

// Past the limit the line ends: with wrap on the rest of the source line
// follows after the prefix, with wrap off it is dropped.
LineEnd EndLine(ByteFile& text, LineBuild& b, bool wrap) {
  if (b.run.utf8Text) JoinFollowingMarks(text, b);
  if (wrap) {
    b.run.continuationPending = true;
    return LineEnd::kWrapped;
  }
  SkipRestOfLine(text);
  return LineEnd::kCut;
}

bool PastLimit(const LineBuild& b) { return static_cast<int>(b.line.size()) > b.Limit(); }

// Blanks to the next stop, every 5 columns of the line's length (printer
// codes counted as they are stored).
void AppendTab(LineBuild& b) {
  Text<255>& line = b.line;
  line.append(' ');
  while ((line.size() - static_cast<std::size_t>(b.excess)) % 5 != 0 &&
         line.size() < Text<255>::kCapacity)
    line.append(' ');
  b.taken = true;
  b.lastAt = -1;
}

// Copied into the line as it stands: not a control byte, not the escape,
// not a byte of a UTF-8 character, which the code page's bytes replace.
bool IsPlain(const PrintRunState& run, int b) {
  return (b == 0 || b >= 32) && b != run.escapeByte && (b < 0x80 || !run.utf8Text);
}

// What ends a run of plain bytes, made once for a line: a byte from
// 1 to 31, the escape (without an escape character, byte 1 stands in: it
// ends runs anyway) and, in a UTF-8 text, one from 128 on.
struct PlainStops {
  explicit PlainStops(const PrintRunState& r)
      : run(r), characters(r.utf8Text && !r.utf8Output && r.escapeByte < 0x80) {
#if defined(__SSE2__)
    escapes = _mm_set1_epi8(static_cast<char>(r.escapeByte >= 0 ? r.escapeByte : 1));
    highBytes = r.utf8Text ? 0xFFFF : 0;
#endif
  }
  const PrintRunState& run;
  // Characters of a UTF-8 text printed in a code page that join none before
  // them are taken in runs too (their code page's bytes take no more room
  // than their columns).
  bool characters;
#if defined(__SSE2__)
  __m128i escapes;
  unsigned highBytes;
  // The bytes of x that end a run of plain bytes (the bytes past 127 aside).
  unsigned In(__m128i x) const {
    return BitsOf(_mm_or_si128(BytesInRange(x, 1, 30), _mm_cmpeq_epi8(x, escapes)));
  }
#endif
};

// Copies the plain bytes that begin bytes, at most most of them, to out,
// which has room for room of them (those past it are dropped, as bytes past
// a text's 255 are). Returns how many were plain: at least the first.
// Inline where it is called: most runs are a few bytes long, between
// accented letters, and a call would cost as much as they do.
[[gnu::always_inline]] inline std::ptrdiff_t CopyPlain(const PlainStops& stops,
                                                       const uint8_t* bytes,
                                                       std::ptrdiff_t available,
                                                       std::ptrdiff_t most, char* out,
                                                       std::ptrdiff_t room) {
  std::ptrdiff_t n = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time, stored whole where the room allows.
  const std::ptrdiff_t blocks = std::min(available, room);
  while (n + 16 <= blocks) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + n));
    const unsigned mask = stops.In(block) | (BitsOf(block) & stops.highBytes);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n), block);
    if (mask != 0) return std::min<std::ptrdiff_t>(n + __builtin_ctz(mask), most);
    n += 16;
    if (n >= most) return most;
  }
#endif
  const PrintRunState& run = stops.run;
  for (; n < most && IsPlain(run, bytes[n]); ++n)
    if (n < room) out[n] = static_cast<char>(bytes[n]);
  return n;
}

#if defined(__SSE2__)
// The forms of the characters the sixteen-byte step of TakeRun takes, found
// with one look in each code page: U+0080 to U+02FF by their two bytes
// (first byte C2 to CB), then U+2000 to U+2FFF by the two bytes after E2.
// An entry holds the form's first three bytes, its length from bit 24 (at
// most 127) and whether it replaces the character in bit 31; 0 until the
// character is first met.
struct ShortForms {
  static constexpr unsigned kTwoByte = (0xCB - 0xC2 + 1) << 6;
  uint32_t entry[2][kTwoByte + (1u << 12)];
};

static_assert(std::endian::native == std::endian::little, "an entry's bytes are stored whole");

// The character of two or three bytes that starts bytes, known to be whole.
char32_t DecodeShort(const uint8_t* bytes, unsigned length) {
  return static_cast<char32_t>(length == 2 ? (bytes[0] & 0x1F) << 6 | (bytes[1] & 0x3F)
                                           : (bytes[0] & 0x0F) << 12 | (bytes[1] & 0x3F) << 6 |
                                                 (bytes[2] & 0x3F));
}

void KeepShortForm(uint32_t& entry, char32_t ch, charset::CodePage page) {
  bool replaced;
  const std::string_view form = charset::ToCodePage(ch, page, &replaced);
  char head[3] = {};
  form.copy(head, sizeof head);
  entry = static_cast<uint8_t>(head[0]) | static_cast<uint8_t>(head[1]) << 8 |
          static_cast<uint8_t>(head[2]) << 16 |
          static_cast<uint32_t>(std::min<std::size_t>(form.size(), 127)) << 24 |
          static_cast<uint32_t>(replaced) << 31;
}

// The table of the code page's forms.
uint32_t* ShortFormsOf(charset::CodePage page) {
  return ModuleState<ShortForms>().entry[page == charset::CodePage::k437 ? 0 : 1];
}

// Sixteen bytes of a UTF-8 text as the Latin steps below take them: plain
// bytes and whole characters from U+0080 to U+02FF (first byte C2 to CB)
// and U+2000 to U+2FFF (E2).
struct LatinBlock {
  unsigned leads;     // the characters' first bytes
  unsigned firstBad;  // the first byte that is none of those (16: none)
  unsigned taken;     // the bytes before it, less a character it cuts
};
inline LatinBlock ClassifyLatin(const uint8_t* bytes, const PlainStops& stops) {
  const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  const unsigned stop = stops.In(x);
  const unsigned high = BitsOf(x);
  const unsigned two = BitsOf(BytesInRange(x, 0xC2, 0xCB - 0xC2));  // U+0080 to U+02FF
  const unsigned three = BitsOf(_mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(0xE2))));
  const unsigned follow =
      BitsOf(_mm_cmpeq_epi8(_mm_and_si128(x, _mm_set1_epi8(static_cast<char>(0xC0))),
                            _mm_set1_epi8(static_cast<char>(0x80))));
  const unsigned leads = two | three;
  const unsigned expected = (leads << 1 | three << 2) & 0xFFFF;
  const unsigned bad = stop | (high & ~(leads | follow)) | (follow ^ expected);
  LatinBlock block{leads, static_cast<unsigned>(__builtin_ctz(bad | 0x10000)), 0};
  // A character cut by the first byte not taken is left out.
  block.taken = block.firstBad;
  if (block.taken >= 1 && (leads >> (block.taken - 1) & 1) != 0)
    block.taken -= 1;
  else if (block.taken >= 2 && (three >> (block.taken - 2) & 1) != 0)
    block.taken -= 2;
  return block;
}

// The form of the character of two or three bytes at bytes, from the table.
inline uint32_t ShortFormAt(uint32_t* shortForms, const uint8_t* bytes, unsigned length,
                            charset::CodePage page) {
  uint32_t& entry = shortForms[length == 2 ? (bytes[0] - 0xC2u) << 6 | (bytes[1] & 0x3Fu)
                                           : ShortForms::kTwoByte +
                                                 ((bytes[1] & 0x3Fu) << 6 | (bytes[2] & 0x3Fu))];
  if (entry == 0) [[unlikely]]
    KeepShortForm(entry, DecodeShort(bytes, length), page);
  return entry;
}
#endif

// The characters the sixteen-byte step of TakeRun takes join none before them.
static_assert(charset::detail::kFirstMark >= 0x300 && charset::detail::kGapStart <= 0x2000 &&
                  charset::detail::kGapEnd >= 0x3000,
              "no character from U+0080 to U+02FF or from U+2000 to U+2FFF joins another");

// In a UTF-8 text printed in a code page: takes what the buffer holds of
// plain bytes and of characters that join none before them, up to the one
// that takes the line past its limit, with the same result as the byte by
// byte path. Stops before anything else. False when it took nothing.
bool TakeCharacterRun(ByteFile& text, LineBuild& b, const PlainStops& stops) {
  std::size_t count;
  const uint8_t* const start = text.Buffered(&count);
  PrintRunState& run = b.run;
  // Lines switch fonts often: a command or a line end is told at once.
  if (count == 0 || (start[0] < 0x80 && !IsPlain(run, start[0]))) return false;
  const uint8_t* p = start;
  const uint8_t* const end = start + count;
  Text<255>& line = b.line;
  // Filled in place; bytes go in while the line is within its limit (the
  // one that takes it past is the last), and as a text's do, up to 255.
  char* const begin = line.tail() - line.size();
  char* out = line.tail();
  char* const full = begin + Text<255>::kCapacity;
  const std::ptrdiff_t last = b.Last();  // nothing taken here moves it
  const charset::CodePage page = b.Page();
#if defined(__SSE2__)
  uint32_t* const shortForms = ShortFormsOf(page);
#endif
  // The last character taken, in locals until the end: b's fields would be
  // read again after every byte stored into the line.
  int lastAt = b.lastAt;
  char32_t lastCh = b.last;
  bool lastReplaced = b.lastReplaced;
  int replacedChars = 0;
  const uint8_t* noBlockBefore = p;
  while (p < end && out - begin <= last) {
#if defined(__SSE2__)
    // Latin text: sixteen bytes of plain ASCII and whole characters from
    // U+0080 to U+02FF and U+2000 to U+2FFF (punctuation, currency and
    // symbols), none of which joins the one before it, are taken in one step
    // when they all fit on the line; of a block that holds anything else
    // (a line end, a command, another character) the part before it. No
    // block is tried again until a block that gave nothing is passed.
    if (p >= noBlockBefore && end - p >= 32 && out - begin + 16 <= last &&
        full - out >= 32) {
      const LatinBlock block = ClassifyLatin(p, stops);
      const unsigned taken = block.taken;
      if (taken != 0) {
        const uint8_t* const blockStart = p;
        const uint8_t* const blockEnd = p + taken;
        bool whole = true;
        // The plain bytes before each character go sixteen at a time (the
        // room for it was asked above), then the character's form: no
        // longer than the character, so that the block keeps to the line.
        for (unsigned rest = block.leads & ((1u << taken) - 1); rest != 0; rest &= rest - 1) {
          const uint8_t* const at = blockStart + __builtin_ctz(rest);
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
          out += at - p;
          p = at;
          const unsigned length = p[0] < 0xE0 ? 2 : 3;
          const uint32_t form = ShortFormAt(shortForms, p, length, page);
          const unsigned size = form >> 24 & 0x7F;
          if (size > length) {  // taken below
            whole = false;
            break;
          }
          std::memcpy(out, &form, sizeof form);  // the form, and a byte the next one overwrites
          out += size;
          replacedChars += form >> 31;
          p += length;
        }
        if (whole && p < blockEnd) {  // the plain bytes after the last character
          _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
          out += blockEnd - p;
          p = blockEnd;
        }
        if (p != blockStart) {
          // The last thing taken: a plain byte, or a character whose form
          // ends the line (found again, once a block).
          if (p[-1] < 0x80) {
            lastAt = static_cast<int>(out - begin) - 1, lastCh = p[-1], lastReplaced = false;
          } else {
            const uint8_t* const lead = p[-2] >= 0xC2 && p[-2] <= 0xCB ? p - 2 : p - 3;
            const auto length = static_cast<unsigned>(p - lead);
            const uint32_t form = ShortFormAt(shortForms, lead, length, page);
            lastAt = static_cast<int>(out - begin) - static_cast<int>(form >> 24 & 0x7F);
            lastCh = DecodeShort(lead, length), lastReplaced = form >> 31;
          }
          continue;
        }
      }
      noBlockBefore = p + 16;
    }
#endif
    const uint8_t c = *p;
    if (c < 0x80) {
      if (!IsPlain(run, c)) break;  // mostly the line end or a command after a run
      const std::ptrdiff_t room = full - out;
      const std::ptrdiff_t n =
          CopyPlain(stops, p, end - p, std::min(end - p, last + 1 - (out - begin)), out, room);
      out += std::min(n, room), p += n;
      lastAt = static_cast<int>(out - begin) - 1, lastCh = p[-1], lastReplaced = false;
      continue;
    }
    // Two bytes, the form of most accented letters, decoded here: C2 to DF
    // never start an overlong form.
    char32_t ch;
    std::size_t n;
    if (c >= 0xC2 && c <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
      ch = static_cast<char32_t>((c & 0x1F) << 6 | (p[1] & 0x3F));
      n = 2;
    } else {
      n = charset::DecodeUtf8(p, static_cast<std::size_t>(end - p), &ch);
      if (n == 0 || ch == charset::kByteOrderMark) break;
    }
    if (lastAt >= 0 && charset::Compose(lastCh, ch) != 0) break;
    bool replaced;
    const std::string_view form = charset::ToCodePage(ch, page, &replaced);
    lastAt = static_cast<int>(out - begin), lastCh = ch, lastReplaced = replaced;
    if (form.size() == 1 && out < full)
      *out++ = form.front();
    else
      out += form.copy(out, std::min<std::size_t>(form.size(), static_cast<std::size_t>(full - out)));
    replacedChars += replaced;
    p += n;
  }
  if (p == start) return false;
  line.extend(static_cast<std::size_t>(out - line.tail()));
  run.replacedChars += replacedChars;
  b.lastAt = lastAt, b.last = lastCh, b.lastReplaced = lastReplaced, b.lastExcess = 0;
  b.taken = true;
  text.Skip(static_cast<std::size_t>(p - start));
  return true;
}

// Any other text: takes the plain bytes the buffer holds in one copy, up to
// the one that takes the line past its limit, or, with a limit past the
// line's 255 bytes, the whole run (the bytes past 255 are dropped).
bool TakePlainRun(ByteFile& text, LineBuild& b, const PlainStops& stops) {
  std::size_t count;
  const uint8_t* const bytes = text.Buffered(&count);
  if (count == 0 || !IsPlain(b.run, bytes[0])) return false;
  Text<255>& line = b.line;
  constexpr auto kCapacity = static_cast<std::ptrdiff_t>(Text<255>::kCapacity);
  const auto size = static_cast<std::ptrdiff_t>(line.size());
  const std::ptrdiff_t last = b.Last();
  if (size > last) return false;
  const auto available = static_cast<std::ptrdiff_t>(count);
  const std::ptrdiff_t most = last < kCapacity ? std::min(available, last + 1 - size) : available;
  const std::ptrdiff_t room = kCapacity - size;
  const std::ptrdiff_t n = CopyPlain(stops, bytes, available, most, line.tail(), room);
  line.extend(static_cast<std::size_t>(std::min(n, room)));
  b.TookPlain(bytes[n - 1]);
  text.Skip(static_cast<std::size_t>(n));
  return true;
}

bool TakeRun(ByteFile& text, LineBuild& b, const PlainStops& stops) {
  return stops.characters ? TakeCharacterRun(text, b, stops) : TakePlainRun(text, b, stops);
}

// Carries out the escape command whose escape character, at offset start,
// was just read and puts its printer codes into the line, but only whole:
// codes that would pass the line's 255 characters end the line before the
// command, which is read again to begin the next line (a command carried
// out twice leaves the state it left once). Returns the byte to go on with,
// or -1 when the line ends here.
int CarryOutCommand(ByteFile& text, LineBuild& b, int64_t start) {
  // Put in the line at once: added counts every byte of the codes, also
  // those past the line's 255.
  const std::size_t before = b.line.size();
  int added = 0;
  const int next = HandleEscapeCommand(text, b.run, b.font, b.line, added);
  if (before != 0 && static_cast<std::size_t>(added) > Text<255>::kCapacity - before) {
    b.line.truncate(before);
    text.Seek(start);
    return -1;
  }
  b.allowance += added;
  // Codes that print no column do not part a mark from its letter either.
  if (added != 0) b.Codes();
  return next;
}

// Most lines are plain bytes and their line end, whole in the buffer and
// within the limit: such a line is taken in one step, as the paths in Read
// take it byte by byte. Of any other line the plain bytes it begins with are
// taken, as TakeRun takes them, when they keep it within its limit; true
// when the line ended here.
bool TakePlainStart(ByteFile& text, LineBuild& b, const PlainStops& stops) {
  std::size_t count;
  const uint8_t* const bytes = text.Buffered(&count);
  const PrintRunState& run = b.run;
  if (count == 0 || !IsPlain(run, bytes[0])) return false;
  Text<255>& line = b.line;
  const std::ptrdiff_t allowed = b.Last() - static_cast<int>(line.size());
  if (allowed <= 0) return false;
  const auto available = static_cast<std::ptrdiff_t>(count);
  const std::ptrdiff_t n = CopyPlain(stops, bytes, available, std::min(available, allowed + 1),
                                     line.tail(), allowed);
  if (n > allowed) return false;  // past the limit: TakeRun ends the line there
  std::size_t ending = 0;
  if (n + 1 <= available && bytes[n] == kLF && run.escapeByte != kLF)
    ending = 1;
  else if (n + 2 <= available && bytes[n] == kCR && bytes[n + 1] == kLF && run.escapeByte != kCR)
    ending = 2;
  line.extend(static_cast<std::size_t>(n));
  text.Skip(static_cast<std::size_t>(n) + ending);
  if (ending != 0) return true;
  b.TookPlain(bytes[n - 1]);
  return false;
}

#if defined(__SSE2__)
// For a scan, which needs only where a line ends: a line of plain bytes and
// characters from U+0080 to U+02FF and U+2000 to U+2FFF (those the sixteen-
// byte step takes), whole in the buffer up to its line end, whose forms keep
// it within its limit, ends at that line end whatever its forms are, as Read
// ends it. Such a line is passed over with its replaced characters counted;
// false, with nothing taken, for any other.
bool PassFittingLine(ByteFile& text, LineBuild& b, const PlainStops& stops) {
  std::size_t count;
  const uint8_t* const bytes = text.Buffered(&count);
  const PrintRunState& run = b.run;
  const charset::CodePage page = b.Page();
  uint32_t* const shortForms = ShortFormsOf(page);
  // The output bytes the line may take before it passes its limit.
  const std::ptrdiff_t room = b.Last() - static_cast<int>(b.line.size());
  std::ptrdiff_t n = 0, length = 0;
  int replaced = 0;
  while (n + 16 <= static_cast<std::ptrdiff_t>(count) && length <= room) {
    const LatinBlock block = ClassifyLatin(bytes + n, stops);
    const unsigned firstBad = block.firstBad, taken = block.taken;
    // Each character's form takes the place of its bytes.
    length += taken;
    for (unsigned rest = block.leads & ((1u << taken) - 1); rest != 0; rest &= rest - 1) {
      const uint8_t* const at = bytes + n + __builtin_ctz(rest);
      const unsigned size = at[0] < 0xE0 ? 2 : 3;
      const uint32_t form = ShortFormAt(shortForms, at, size, page);
      length += static_cast<std::ptrdiff_t>(form >> 24 & 0x7F) - size;
      replaced += static_cast<int>(form >> 31);
    }
    if (firstBad == 16) {  // on with the next block, from a character it cut
      n += taken;
      continue;
    }
    // Only a line end whole before it ends the line here; a form feed, a
    // command, a broken character and any other byte go the whole way.
    const std::ptrdiff_t at = n + firstBad;
    if (taken != firstBad || length > room) return false;
    std::size_t ending;
    if (bytes[at] == kLF && run.escapeByte != kLF)
      ending = 1;
    else if (bytes[at] == kCR && run.escapeByte != kCR &&
             at + 1 < static_cast<std::ptrdiff_t>(count))
      ending = bytes[at + 1] == kLF ? 2 : 1;
    else
      return false;
    b.run.replacedChars += replaced;
    text.Skip(static_cast<std::size_t>(at) + ending);
    return true;
  }
  return false;
}
#endif

}  // namespace

void ConsumeLineFeedAfterCr(ByteFile& text) {
  if (text.Eof()) return;
  if (text.ReadByte() != kLF) text.Seek(text.Position() - 1);
}

LineEnd LineReader::Read(Text<255>& line) { return ReadLine(line, false); }

LineEnd LineReader::ReadForEnd(Text<255>& line) { return ReadLine(line, true); }

LineEnd LineReader::ReadLine(Text<255>& line, bool forEnd) {
  ByteFile& text = text_;
  PrintRunState& run = run_;
  line.clear();
  LineBuild b{line, run, font_};
  if (run.continuationPending) {
    line = kContinuationPrefix;
    run.continuationPending = false;
  }
  const bool wrap = font_.Wrap.front() == 'Y' || font_.Wrap.front() == 'y';
  const PlainStops stops(run);  // the escape and the encoding stay for the line
#if defined(__SSE2__)
  if (forEnd && stops.characters && PassFittingLine(text, b, stops)) return LineEnd::kBreak;
#else
  (void)forEnd;
#endif
  if (TakePlainStart(text, b, stops)) return LineEnd::kBreak;
  for (;;) {
    // Most bytes are plain text or characters of a UTF-8 text: take them
    // many at a time, with the same result as one by one below.
    // What a run stops before is taken below (as is the first byte of a
    // new buffer, whatever it is).
    if (TakeRun(text, b, stops)) {
      if (PastLimit(b)) return EndLine(text, b, wrap);
      if (text.Eof()) return LineEnd::kTextEnd;
    }

    // A character of a UTF-8 text whole in the buffer is taken as the byte
    // by byte path below takes it, in one step.
    std::size_t buffered;
    const uint8_t* bytes = text.Buffered(&buffered);
    if (buffered > 0 && bytes[0] >= 0x80 && run.utf8Text && run.escapeByte < 0x80) {
      char32_t ch;
      if (const std::size_t n = charset::DecodeUtf8(bytes, buffered, &ch); n > 0) {
        const int64_t at = text.Position();
        text.Skip(n);
        if (PutCharacter(b, ch) == Fit::kEndsBefore) {
          text.Seek(at);
          return EndLine(text, b, wrap);
        }
        if (PastLimit(b)) return EndLine(text, b, wrap);
        if (n == buffered && text.Eof()) return LineEnd::kTextEnd;
        continue;
      }
    }

    const int64_t start = text.Position();
    int c = text.ReadByte();
    if (c < 0) return LineEnd::kTextEnd;  // only when called at the end, against the contract
    // The character of a UTF-8 text that c begins; 0 for a byte of its own.
    char32_t ch = c >= 0x80 && run.utf8Text ? ReadCharacter(text, c) : 0;
    // In a UTF-8 text an escape character beyond ASCII is its code page 437 cell.
    int64_t at = start;
    if (ch != 0 ? run.escapeByte >= 0x80 && charset::UnicodeToCp437(ch) == run.escapeByte
                : c == run.escapeByte) {
      c = CarryOutCommand(text, b, start);
      if (c < 0) return text.Eof() ? LineEnd::kTextEnd : LineEnd::kFull;
      at = text.Position() - 1;
      ch = c >= 0x80 && run.utf8Text ? ReadCharacter(text, c) : 0;
    }
    switch (c) {
      case kCR:
        ConsumeLineFeedAfterCr(text);
        return LineEnd::kBreak;
      case kLF:
        return LineEnd::kBreak;
      case kFormFeed:
        return LineEnd::kFormFeed;
      case kTab:
        AppendTab(b);
        break;
      default:
        if (ch != 0) {
          if (PutCharacter(b, ch) == Fit::kEndsBefore) {
            // Read again to begin the next line, or dropped with the rest.
            text.Seek(at);
            return EndLine(text, b, wrap);
          }
        } else if (c == 0 || c >= 32) {
          line.append(static_cast<char>(c));
          b.TookPlain(static_cast<uint8_t>(c));
        }
    }
    // The escape command may have changed both the limit and the allowance.
    if (PastLimit(b)) return EndLine(text, b, wrap);
    if (text.Eof()) return LineEnd::kTextEnd;
  }
}

void DropRestOfCharacter(ByteFile& text, const PrintRunState& run, int lead) {
  if (lead >= 0x80 && run.utf8Text) ReadCharacter(text, lead);
}

std::string CenterText(std::string_view text, int width) {
  Text<80> cut = text;
  int blanks = (width - static_cast<int>(cut.size())) / 2;
  Text<80> result;
  for (int i = 0; i < blanks; ++i) result.append(' ');
  result.append(cut.view());
  return result.str();
}
