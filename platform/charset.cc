#include "platform/charset.h"

#include <iconv.h>
#include <locale.h>
#include <wctype.h>

#include <array>
#include <cstring>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/byte_blocks.h"
#include "platform/program_state.h"

namespace charset {

namespace {

// Code page 437 as Unicode, the control range as the PC shows it.
constexpr std::array<char16_t, 256> kCp437 = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Code page 1252 from 0x80 to 0x9F; the upper rest is Latin 1, byte for
// character. 0 where the code page has no character.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98
};

bool IsContinuation(uint8_t b) { return (b & 0xC0) == 0x80; }

// The byte of ch in the code page, -1 without one.
int OwnByte(char32_t ch, CodePage page) {
  if (ch < 0x80) return static_cast<int>(ch);
  if (page == CodePage::k437) return UnicodeToCp437(ch);
  if (ch >= 0xA0 && ch <= 0xFF) return static_cast<int>(ch);
  for (std::size_t i = 0; i < kCp1252High.size(); ++i)
    if (kCp1252High[i] == ch) return static_cast<int>(0x80 + i);
  return -1;
}

char32_t Lower(char32_t ch) {
  if (ch < 0x80) return ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch;
  locale_t fixed = FixedLocale();
  return fixed ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(ch), fixed)) : ch;
}

std::string Transliterate(char32_t ch, CodePage page) {
  locale_t fixed = FixedLocale();
  locale_t before = fixed ? uselocale(fixed) : static_cast<locale_t>(0);
  std::string out;
  iconv_t cd =
      iconv_open(page == CodePage::k437 ? "IBM437//TRANSLIT" : "CP1252//TRANSLIT", "UTF-8");
  if (cd != reinterpret_cast<iconv_t>(-1)) {
    std::string in = EncodeUtf8(ch);
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char buffer[32];
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) &&
        inLeft == 0)
      out.assign(buffer, static_cast<std::size_t>(outPtr - buffer));
    iconv_close(cd);
  }
  if (fixed) uselocale(before);
  // A control byte would act on the printer instead of printing.
  for (char c : out)
    if (static_cast<uint8_t>(c) < 32 || c == 127) out.clear();
  if (out.empty()) out = kReplacement;
  return out;
}

// Forms found once are kept: a text holds few different characters.
struct Form {
  std::string bytes;
  bool replaced = false;  // not the character's own byte
};
struct FormCache {
  std::unordered_map<char32_t, Form> forms[2];
  // The forms it holds are also those detail::recentForms points into.
  static void AfterReset() { detail::recentForms = {}; }
};
// A reset puts a new state in the same place: the reference stays good.
FormCache& Cache() {
  static FormCache& cache = ModuleState<FormCache>();
  return cache;
}

}  // namespace

locale_t FixedLocale() {
  static locale_t fixed = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return fixed;
}

std::string EncodeUtf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | ch >> 6);
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | ch >> 12);
    out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | ch >> 18);
    out += static_cast<char>(0x80 | (ch >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (ch >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

#if defined(__SSE2__)
namespace {

// The bytes from x's start that are whole characters of one to three bytes,
// each valid (no overlong form, no surrogate): 16, or up to the character
// that goes on past the block; 0 when the block holds anything else (a
// four-byte character, a byte that starts none), which is read one
// character at a time.
std::size_t WholeCharacters(__m128i x, int high) {
  const auto in = [x](uint8_t first, uint8_t span) {
    return static_cast<int>(BitsOf(BytesInRange(x, first, span)));
  };
  const int lead2 = in(0xC2, 0xDF - 0xC2), lead3 = in(0xE0, 0xEF - 0xE0), follow = in(0x80, 0x3F);
  if ((lead2 | lead3 | follow) != high) return 0;
  const int expected = lead2 << 1 | lead3 << 1 | lead3 << 2;
  if ((expected & 0xFFFF) != follow) return 0;
  // E0 must go on with A0 or more (else overlong), ED with 9F or less (else
  // a surrogate); one at the block's end is looked at with the next block.
  const __m128i isE0 = _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(0xE0)));
  const __m128i isED = _mm_cmpeq_epi8(x, _mm_set1_epi8(static_cast<char>(0xED)));
  if (_mm_movemask_epi8(_mm_or_si128(isE0, isED)) != 0) {
    const int e0 = _mm_movemask_epi8(isE0), ed = _mm_movemask_epi8(isED);
    const int low = in(0x80, 0x9F - 0x80);  // of the bytes after a lead, only continuations count
    if ((e0 & low >> 1) != 0 || (ed & (follow & ~low) >> 1) != 0) return 0;
  }
  if ((expected >> 16) == 0) return 16;
  return static_cast<std::size_t>(31 - __builtin_clz(static_cast<unsigned>(lead2 | lead3)));
}

}  // namespace
#endif

void Utf8Detector::Feed(const uint8_t* bytes, std::size_t count) {
  if (!valid_ || count == 0) return;
  std::size_t i = 0;
  for (std::size_t k = 0; k < count && head_ < 3; ++k)
    bom_ = bytes[k] == static_cast<uint8_t>(kUtf8ByteOrderMark[head_++]) && (head_ == 1 || bom_);
  while (carried_ > 0 && i < count) {
    // The character cut by the last piece, completed from this one.
    carry_[carried_++] = bytes[i++];
    char32_t ch;
    if (DecodeUtf8(carry_, carried_, &ch) != 0) {
      multiByte_ = true;
      carried_ = 0;
    } else if (carried_ == 4 || (carried_ > 1 && !IsContinuation(carry_[carried_ - 1]))) {
      valid_ = false;
      return;
    }
  }
  while (i < count) {
#if defined(__SSE2__)
    // Plain ASCII sixteen bytes at a time, on to the next byte from 128 on:
    // most texts are mostly ASCII, also between their accented letters.
    // A block of accented letters (two and three bytes each) is checked in
    // one step as well.
    while (i + 16 <= count) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
      const int high = _mm_movemask_epi8(x);
      if (high == 0) {
        i += 16;
        continue;
      }
      const std::size_t whole = WholeCharacters(x, high);
      if (whole == 0) {
        i += static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(high)));
        break;
      }
      if ((high & ((1 << whole) - 1)) != 0) multiByte_ = true;
      i += whole;
    }
    if (i >= count) break;
#endif
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    // Two bytes, the form of most accented letters: valid whatever the
    // continuation holds (C2 to DF never start an overlong form).
    if (bytes[i] >= 0xC2 && bytes[i] <= 0xDF && i + 1 < count && IsContinuation(bytes[i + 1])) {
      multiByte_ = true;
      i += 2;
      continue;
    }
    char32_t ch;
    std::size_t n = DecodeUtf8(bytes + i, count - i, &ch);
    if (n == 0) {
      // Too few bytes left may be a character the next piece completes.
      std::size_t left = count - i;
      bool cut = left < 4 && bytes[i] >= 0xC2 && bytes[i] <= 0xF4;
      for (std::size_t k = 1; cut && k < left; ++k) cut = IsContinuation(bytes[i + k]);
      if (cut) {
        std::memcpy(carry_, bytes + i, left);
        carried_ = left;
        return;
      }
      valid_ = false;
      return;
    }
    multiByte_ = true;
    i += n;
  }
}

bool Utf8Detector::IsUtf8() const {
  return (bom_ && head_ == 3) || (valid_ && carried_ == 0 && multiByte_);
}

bool IsUtf8Text(std::string_view bytes) {
  Utf8Detector detector;
  detector.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return detector.IsUtf8();
}

bool IsValidUtf8(std::string_view bytes) {
  Utf8Detector detector;
  detector.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  return detector.IsValid();
}

int UnicodeToCp437(char32_t ch) {
  if (ch >= 32 && ch < 127) return static_cast<int>(ch);
  if (ch == 0x03B2) return 0xE1;  // beta, often typed for the sharp s it looks like
  // Only the upper half: a glyph of the control range must not act as a
  // control byte.
  for (int i = 127; i < 256; ++i)
    if (kCp437[static_cast<std::size_t>(i)] == ch) return i;
  return -1;
}

char32_t Cp437ToUnicode(uint8_t ch) { return kCp437[ch]; }

namespace detail {

RecentForms recentForms;

std::string_view FindForm(char32_t ch, CodePage page, bool* replaced) {
  FormCache& cache = Cache();
  const int set = page == CodePage::k437 ? 0 : 1;
  // The map's entries stay where they are as it grows.
  Form& form = cache.forms[set][ch];
  if (form.bytes.empty()) {
    int own = OwnByte(ch, page);
    form.replaced = own < 0;
    form.bytes = own >= 0 ? std::string(1, static_cast<char>(own)) : Transliterate(ch, page);
  }
  recentForms.entry[set][ch & 0xFF] = {ch, form.replaced, form.bytes};
  *replaced = form.replaced;
  return form.bytes;
}

}  // namespace detail

char32_t Cp1252ToUnicode(uint8_t ch) {
  if (ch < 0x80) return ch;
  return ch < 0xA0 ? kCp1252High[ch - 0x80] : ch;
}

namespace {

// A valid UTF-8 text with characters of more than one byte, each of those
// as Cell gives it; any other text byte for byte.
template <typename Cell>
std::string ToCells(std::string_view text, Cell cell) {
  if (!IsUtf8Text(text)) return std::string(text);
  std::string cells;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    char32_t ch;
    std::size_t n = DecodeUtf8(bytes + i, text.size() - i, &ch);
    i += n;
    if (ch < 0x80) {
      cells += static_cast<char>(ch);
    } else {
      cells += cell(ch);
    }
  }
  return cells;
}

}  // namespace

std::string NameToCells(std::string_view name) {
  return ToCells(name, [](char32_t ch) {
    int cell = UnicodeToCp437(ch);
    return std::string(1, cell >= 0 ? static_cast<char>(cell) : kReplacement);
  });
}

std::string TextToCells(std::string_view text) {
  return ToCells(text, [](char32_t ch) {
    bool replaced = false;
    return std::string(ToCodePage(ch, CodePage::k437, &replaced));
  });
}

std::string CellsToName(std::string_view cells) {
  std::string name;
  for (char c : cells) {
    auto cell = static_cast<uint8_t>(c);
    if (cell < 0x80)
      name += c;
    else
      name += EncodeUtf8(Cp437ToUnicode(cell));
  }
  return name;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  const bool utf8 = IsValidUtf8(a) && IsValidUtf8(b);
  const auto* pa = reinterpret_cast<const uint8_t*>(a.data());
  const auto* pb = reinterpret_cast<const uint8_t*>(b.data());
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t ca = pa[i], cb = pb[j];
    std::size_t na = 1, nb = 1;
    if (utf8) {
      na = DecodeUtf8(pa + i, a.size() - i, &ca);
      nb = DecodeUtf8(pb + j, b.size() - j, &cb);
    }
    if (Lower(ca) != Lower(cb)) return false;
    i += na;
    j += nb;
  }
  return i == a.size() && j == b.size();
}

std::size_t CutUtf8(std::string_view text, std::size_t max) {
  if (text.size() <= max) return text.size();
  if (!IsUtf8Text(text)) return max;
  std::size_t cut = max;
  while (cut > 0 && IsContinuation(static_cast<uint8_t>(text[cut]))) --cut;
  return cut;
}

}  // namespace charset
