// Characters between the system's encoding (UTF-8) and the program's code
// pages: code page 437 for the screen, the PC-8 symbol set and DOS texts,
// code page 1252 for the Windows Latin 1 symbol set of the scalable
// typefaces.
#pragma once

#include <locale.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace charset {

inline constexpr char32_t kByteOrderMark = 0xFEFF;
inline constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";
// Shown or written where a character has no form in the code page.
inline constexpr char kReplacement = '?';

// The C library's character rules under the same locale whatever the
// user's, so that a text prints and a name matches alike on every machine;
// null when the system has no C.UTF-8.
locale_t FixedLocale();

// The length of the valid UTF-8 character that starts bytes (1 to 4, with
// its value in *ch), 0 when none starts there (a stray continuation byte, an
// overlong form, a surrogate, a value past U+10FFFF, or a character cut off
// by the end of the bytes; *ch is then 0).
inline std::size_t DecodeUtf8(const uint8_t* bytes, std::size_t count, char32_t* ch);
std::string EncodeUtf8(char32_t ch);

// Decides what a text is read as, from all its bytes fed in order in pieces
// of any size: UTF-8 when they begin with the byte-order mark, or are valid
// UTF-8 and hold at least one character of more than one byte.
class Utf8Detector {
 public:
  void Feed(const uint8_t* bytes, std::size_t count);
  // Only after the last piece.
  bool IsUtf8() const;
  // What the pieces fed so far say: IsUtf8 unless the pieces still to come
  // show otherwise (a byte that starts no character, or the first character
  // of more than one byte).
  bool SoFarUtf8() const { return (bom_ && head_ == 3) || (valid_ && multiByte_); }
  bool IsValid() const { return valid_ && carried_ == 0; }

 private:
  bool valid_ = true;
  bool multiByte_ = false;
  std::size_t head_ = 0;  // bytes of the text compared with the byte-order mark
  bool bom_ = false;
  uint8_t carry_[4] = {};  // the start of a character cut by a piece's end
  std::size_t carried_ = 0;
};
// The decision for one whole text.
bool IsUtf8Text(std::string_view bytes);
// Whether bytes are valid UTF-8 (plain ASCII, and nothing, are).
bool IsValidUtf8(std::string_view bytes);

// The code page 437 character a Unicode character stands for, -1 when the
// code page has none; the control range of the code page is never chosen.
int UnicodeToCp437(char32_t ch);
// The Unicode character shown for a code page 437 character (the control
// range shows its PC glyphs: 1 a face, 3 a heart ...; 0 shows a blank).
char32_t Cp437ToUnicode(uint8_t ch);
// The Unicode character of a code page 1252 byte from 0x80 up; 0 where the
// code page has none.
char32_t Cp1252ToUnicode(uint8_t ch);

enum class CodePage { k437, k1252 };

// The bytes that print ch in the code page: its own byte, else its closest
// form as the C library's transliteration gives it ("EUR" for the euro sign
// in code page 437), else kReplacement. *replaced tells whether it was not
// its own byte. Never empty.
inline std::string_view ToCodePage(char32_t ch, CodePage page, bool* replaced);

// A name as the screen shows it: a valid UTF-8 name with characters of more
// than one byte one cell a character (kReplacement where code page 437 has
// none); any other name byte for byte, as ever.
std::string NameToCells(std::string_view name);
// A text to print in code page 437, as NameToCells but with each character
// the code page lacks in its closest form (ToCodePage): a title's "\u2019"
// prints as "'", not as kReplacement.
std::string TextToCells(std::string_view text);
// Screen cells as the system names them: each code page 437 character in
// UTF-8.
std::string CellsToName(std::string_view cells);
// Whether two names are the same but for case: of every letter in two valid
// UTF-8 names (É and é alike), else of the ASCII letters.
bool SameIgnoringCase(std::string_view a, std::string_view b);
// The most bytes of text, at most max, that end on a character boundary of
// a valid UTF-8 text (any other text is cut at max).
std::size_t CutUtf8(std::string_view text, std::size_t max);

namespace detail {
// For each first byte: how long its character is (0: none starts with it)
// and the smallest value a character of that length may have.
struct Utf8Lead {
  uint8_t length, valueBits;
  char32_t least;
};
constexpr Utf8Lead Utf8LeadOf(unsigned lead) {
  if (lead < 0x80) return {1, 0x7F, 0};
  if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x1F, 0x80};
  if (lead >= 0xE0 && lead <= 0xEF) return {3, 0x0F, 0x800};
  if (lead >= 0xF0 && lead <= 0xF4) return {4, 0x07, 0x10000};
  return {0, 0, 0};
}
struct Utf8LeadTable {
  Utf8Lead entry[256];
  constexpr Utf8LeadTable() : entry() {
    for (unsigned b = 0; b < 256; ++b) entry[b] = Utf8LeadOf(b);
  }
};
inline constexpr Utf8LeadTable kUtf8Leads;
// The forms ToCodePage found last, by the character's low bits, for each
// code page: a text's few characters are found in one look, without a call.
// They point into the forms the module state keeps, and go with its reset.
struct RecentForm {
  char32_t ch = 0;
  bool replaced = false;
  std::string_view bytes;  // empty: no form kept here yet
};
struct RecentForms {
  RecentForm entry[2][256];
};
extern RecentForms recentForms;
// Finds (and keeps) the form of a character not found in recentForms.
std::string_view FindForm(char32_t ch, CodePage page, bool* replaced);
}  // namespace detail

inline std::string_view ToCodePage(char32_t ch, CodePage page, bool* replaced) {
  const detail::RecentForm& recent =
      detail::recentForms.entry[page == CodePage::k437 ? 0 : 1][ch & 0xFF];
  if (recent.ch == ch && !recent.bytes.empty()) [[likely]] {
    *replaced = recent.replaced;
    return recent.bytes;
  }
  return detail::FindForm(ch, page, replaced);
}

// Inline, from a table of first bytes: a UTF-8 text decodes every character.
inline std::size_t DecodeUtf8(const uint8_t* bytes, std::size_t count, char32_t* ch) {
  *ch = 0;
  if (count == 0) return 0;
  const detail::Utf8Lead lead = detail::kUtf8Leads.entry[bytes[0]];
  if (lead.length == 0 || count < lead.length) return 0;
  char32_t value = bytes[0] & lead.valueBits;
  for (std::size_t i = 1; i < lead.length; ++i) {
    if ((bytes[i] & 0xC0) != 0x80) return 0;
    value = value << 6 | (bytes[i] & 0x3F);
  }
  if (value < lead.least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *ch = value;
  return lead.length;
}

}  // namespace charset
