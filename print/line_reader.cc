#include "print/line_reader.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/charset.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "print/escape_commands.h"
#include "print/text_file.h"
#include "settings/settings.h"

namespace {

constexpr int kCR = 13, kLF = 10, kFormFeed = 12, kTab = 9;

// Wrap off: the rest of the source line is dropped, up to its line end.
void SkipRestOfLine() {
  for (;;) {
    int c = TextFile.ReadByte();
    if (c < 0 || c == kLF) break;
    if (c == kCR) {
      ConsumeLineFeedAfterCr();
      break;
    }
  }
  printRun.endOfText = TextFile.Eof();
}

// Past the limit the line ends: with wrap on the rest of the source line
// follows after the prefix, with wrap off it is dropped.
bool EndAtLimit(const Text<255>& line, int limit, bool wrap) {
  if (static_cast<int>(line.size()) <= limit) return false;
  if (wrap)
    printRun.continuationPending = true;
  else
    SkipRestOfLine();
  return true;
}

void AppendTab(Text<255>& line) {
  line.append(' ');
  while (line.size() % 5 != 0) line.append(' ');  // 255 is a multiple of 5
}

// Reads a waiting key press; true for Esc. Other keys (both bytes of an
// extended key) are dropped, so typing ahead loses no text.
bool EscPressed() {
  if (!console::KeyPressedInLoop()) return false;
  return ReadKeyPress().Is(KeyEsc);
}

// Copied into the line as it stands: not a control byte, not the escape,
// not a byte of a UTF-8 character, which the code page's bytes replace.
bool IsPlain(int b) {
  return (b == 0 || b >= 32) && b != printRun.escapeByte && (b < 0x80 || !printRun.utf8Text);
}

// The bytes of a run of plain ones that can be taken at once: those already
// buffered, each of which the poll would answer without looking at the
// keyboard, up to the one that takes the line past its limit (at least one).
std::size_t PlainRun(const uint8_t* bytes, std::size_t count, const Text<255>& line, int limit) {
  std::size_t most = std::min<std::size_t>(count, console::QuietPolls());
  const int room = limit + 1 - static_cast<int>(line.size());
  most = std::min<std::size_t>(most, room > 1 ? static_cast<std::size_t>(room) : 1);
  std::size_t n = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time: a byte ends the run when it is 1 to 31 or the
  // escape (without an escape character, byte 1 stands in: it ends runs anyway).
  const int escape = printRun.escapeByte >= 0 ? printRun.escapeByte : 1;
  const __m128i escapes = _mm_set1_epi8(static_cast<char>(escape));
  const __m128i ones = _mm_set1_epi8(1), thirty = _mm_set1_epi8(30);
  // In a UTF-8 text a byte from 128 on (its sign bit) ends the run as well.
  const int highBytes = printRun.utf8Text ? 0xFFFF : 0;
  for (; n + 16 <= most; n += 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + n));
    __m128i below = _mm_sub_epi8(block, ones);  // 1..31 become 0..30; 0 becomes 255
    __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(below, thirty), below);
    __m128i stop = _mm_or_si128(control, _mm_cmpeq_epi8(block, escapes));
    if (int mask = _mm_movemask_epi8(stop) | (_mm_movemask_epi8(block) & highBytes); mask != 0)
      return n + static_cast<std::size_t>(__builtin_ctz(mask));
  }
#endif
  while (n < most && IsPlain(bytes[n])) ++n;
  return n;
}

// Carries out the escape command whose escape character, at offset start,
// was just read and puts its printer codes into the line, but only whole:
// codes that would pass the line's 255 characters end the line before the
// command, which is read again to begin the next line (a command carried
// out twice leaves the state it left once). Returns the byte to go on with,
// or -1 when the line ends here.
int CarryOutCommand(Text<255>& line, int& allowance, int64_t start) {
  Text<255> codes;
  int added = 0;
  const int b = HandleEscapeCommand(codes, added);
  if (!line.empty() && codes.size() > Text<255>::kCapacity - line.size()) {
    TextFile.Seek(start);
    return -1;
  }
  line.append(codes.view());
  allowance += added;
  return b;
}

// The rest of the UTF-8 character whose first byte lead was just read, as
// one character; a byte that starts none stands for one of its own, which
// no code page prints: kNotACharacter.
constexpr char32_t kNotACharacter = 0xFFFD;
char32_t ReadCharacter(int lead) {
  uint8_t bytes[4] = {static_cast<uint8_t>(lead)};
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  std::size_t got = 1;
  while (got < length && !TextFile.Eof()) {
    std::size_t buffered;
    const uint8_t next = *TextFile.Buffered(&buffered);
    if ((next & 0xC0) != 0x80) break;  // not part of this character: left for the next read
    bytes[got++] = static_cast<uint8_t>(TextFile.ReadByte());
  }
  char32_t ch;
  return charset::DecodeUtf8(bytes, got, &ch) == got ? ch : kNotACharacter;
}

// Appends the bytes that print ch in the symbol set the line's font uses.
void AppendCharacter(Text<255>& line, char32_t ch) {
  if (ch == charset::kByteOrderMark) return;  // marks the encoding, prints nothing
  const charset::CodePage page =
      fontOptions.Typeface < 4 ? charset::CodePage::k437 : charset::CodePage::k1252;
  bool replaced;
  line.append(charset::ToCodePage(ch, page, &replaced));
  if (replaced) ++printRun.replacedChars;
}

}  // namespace

void ConsumeLineFeedAfterCr() {
  if (TextFile.Eof()) return;
  if (TextFile.ReadByte() != kLF) TextFile.Seek(TextFile.Position() - 1);
  printRun.endOfText = TextFile.Eof();
}

void ReadOutputLine(Text<255>& line) {
  line.clear();
  int allowance = 0;
  if (printRun.continuationPending) {
    line = kContinuationPrefix;
    printRun.continuationPending = false;
  }
  const bool wrap = fontOptions.Wrap.front() == 'Y' || fontOptions.Wrap.front() == 'y';
  for (;;) {
    // Most bytes are plain text: take them many at a time, with the same
    // result as one by one below.
    std::size_t buffered;
    const uint8_t* bytes = TextFile.Buffered(&buffered);
    const int limit = fontOptions.MaxCharsPerLine + allowance;
    if (std::size_t n = PlainRun(bytes, buffered, line, limit); n > 0) {
      line.append(std::string_view(reinterpret_cast<const char*>(bytes), n));
      TextFile.Skip(n);
      console::SpendQuietPolls(static_cast<unsigned>(n));
      printRun.endOfText = n == buffered && TextFile.Eof();
      if (EndAtLimit(line, limit, wrap) || printRun.endOfText) return;
      continue;
    }

    const int64_t start = TextFile.Position();
    int b = TextFile.ReadByte();
    if (b < 0) {  // only when called at the end, against the contract
      printRun.endOfText = true;
      return;
    }
    printRun.endOfText = TextFile.Eof();
    if (EscPressed()) {
      printRun.abortRequested = true;
      return;
    }
    // The character of a UTF-8 text that b begins; 0 for a byte of its own.
    char32_t ch = b >= 0x80 && printRun.utf8Text ? ReadCharacter(b) : 0;
    // In a UTF-8 text an escape character beyond ASCII is its code page 437 cell.
    if (ch != 0 ? printRun.escapeByte >= 0x80 && charset::UnicodeToCp437(ch) == printRun.escapeByte
                : b == printRun.escapeByte) {
      b = CarryOutCommand(line, allowance, start);
      printRun.endOfText = TextFile.Eof();
      if (b < 0) return;
      ch = b >= 0x80 && printRun.utf8Text ? ReadCharacter(b) : 0;
    }
    printRun.endOfText = TextFile.Eof();
    switch (b) {
      case kCR:
        ConsumeLineFeedAfterCr();
        return;
      case kLF:
        return;
      case kFormFeed:
        printRun.lineCounter = derived.linesPerPage;
        return;
      case kTab:
        AppendTab(line);
        break;
      default:
        if (ch != 0)
          AppendCharacter(line, ch);
        else if (b == 0 || b >= 32)
          line.append(static_cast<char>(b));
    }
    // The escape command may have changed both the limit and the allowance.
    if (EndAtLimit(line, fontOptions.MaxCharsPerLine + allowance, wrap) || printRun.endOfText)
      return;
  }
}

void DropRestOfCharacter(int lead) {
  if (lead >= 0x80 && printRun.utf8Text) ReadCharacter(lead);
}

std::string CenterText(std::string_view text, int width) {
  Text<80> cut = text;
  int blanks = (width - static_cast<int>(cut.size())) / 2;
  Text<80> result;
  for (int i = 0; i < blanks; ++i) result.append(' ');
  result.append(cut.view());
  return result.str();
}
