// The characters the bytes of a PCL symbol set stand for.
#pragma once

#include <cstdint>

namespace render {

enum class SymbolSet {
  kPc8,            // 10U: code page 437, box drawing and accents
  kWindowsLatin1,  // 19U: code page 1252
  kAscii,          // 0U and every other set: ASCII only
  kLatin1,         // 8U (the printer's default) and 7-bit sets read as ISO 8859-1 above 127
};

// The set a symbol set value and terminator name ("10U": 10, 'U').
SymbolSet SymbolSetFor(int value, char letter);

// The Unicode character a byte prints as; 0 when it prints nothing but
// still takes its cell.
char32_t CharacterFor(SymbolSet set, uint8_t byte);

}  // namespace render
