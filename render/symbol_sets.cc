#include "render/symbol_sets.h"

#include "platform/charset.h"

namespace render {
namespace {

// Bytes 128..159 of code page 1252 (0: no character); 160..255 are Latin 1.
constexpr char16_t kWindowsHigh[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

}  // namespace

SymbolSet SymbolSetFor(int value, char letter) {
  if (letter == 'U' && value == 10) return SymbolSet::kPc8;
  if (letter == 'U' && value == 19) return SymbolSet::kWindowsLatin1;
  if (letter == 'U' && value == 8) return SymbolSet::kLatin1;
  if (letter == 'N' && value == 0) return SymbolSet::kLatin1;  // ISO 8859-1 itself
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
      return byte < 160 ? kWindowsHigh[byte - 128] : byte;
    case SymbolSet::kLatin1:
      return byte >= 160 ? byte : 0;
    case SymbolSet::kAscii:
      return 0;
  }
  return 0;
}

}  // namespace render
