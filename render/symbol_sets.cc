/*
 * Maps printer bytes to Unicode. Single-byte sets go through CharacterFor, which needs no state;
 * UTF-8 goes through Feed, which keeps an unfinished character between calls.
 */
#include "render/symbol_sets.h"

#include "platform/charset.h"

namespace render {

SymbolSet SymbolSetFor(int value, char letter) {
  if (letter == 'U' && value == 10) return SymbolSet::kPc8;
  if (letter == 'U' && value == 19) return SymbolSet::kWindowsLatin1;
  if (letter == 'U' && value == 8) return SymbolSet::kLatin1;
  if (letter == 'N' && value == 0) return SymbolSet::kLatin1;  // ISO 8859-1 itself
  if (letter == 'N' && value == 18) return SymbolSet::kUtf8;
  return SymbolSet::kAscii;
}

char32_t CharacterFor(SymbolSet set, uint8_t byte) {
  if (byte < 32) return 0;
  if (byte < 127) return byte;
  switch (set) {
    case SymbolSet::kPc8:
      return charset::Cp437ToUnicode(byte);
    case SymbolSet::kWindowsLatin1:
      if (byte == 127) return 0;
      return charset::Cp1252ToUnicode(byte);
    case SymbolSet::kLatin1:
      // In ISO 8859-1, 128 to 159 are control codes, so they print nothing.
      return byte >= 160 ? byte : 0;
    case SymbolSet::kAscii:
    case SymbolSet::kUtf8:
      return 0;
  }
  return 0;
}

// C3 then A9 gives nothing, then U+00E9. C3 then 41 gives nothing, then two characters, U+FFFD and
// A, which is why out needs room for two.
int Utf8Characters::Feed(uint8_t byte, char32_t out[2]) {
  constexpr char32_t kNotACharacter = 0xFFFD;
  int made = 0;
  const bool continuation = (byte & 0xC0) == 0x80;
  if (count_ > 0 && !continuation) {
    out[made++] = kNotACharacter;
    count_ = 0;
  }
  if (count_ == 0) {
    if (byte < 0x80) {
      out[made++] = byte;
      return made;
    }
    // The lead byte alone fixes the length; a stray continuation byte gets 1, so it is decoded at
    // once and holds nothing up.
    length_ = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
  }
  bytes_[count_++] = byte;
  if (count_ < length_) return made;
  char32_t ch;
  out[made++] = charset::DecodeUtf8(bytes_, count_, &ch) == count_ ? ch : kNotACharacter;
  count_ = 0;
  return made;
}

}  // namespace render
