#include "render/symbol_sets.h"

#include "platform/charset.h"

namespace render {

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
      return charset::Cp1252ToUnicode(byte);
    case SymbolSet::kLatin1:
      return byte >= 160 ? byte : 0;
    case SymbolSet::kAscii:
      return 0;
  }
  return 0;
}

}  // namespace render
