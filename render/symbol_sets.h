// The characters the bytes of a PCL symbol set stand for.
#pragma once

#include <cstddef>
#include <cstdint>

namespace render {

enum class SymbolSet {
  kPc8,            // 10U: code page 437, box drawing and accents
  kWindowsLatin1,  // 19U: code page 1252
  kAscii,          // 0U and every other set: ASCII only
  kLatin1,         // 8U (the printer's default) and 7-bit sets read as ISO 8859-1 above 127
  kUtf8,           // 18N: every character, in one to four bytes
};

// The set a symbol set value and terminator name ("10U": 10, 'U').
SymbolSet SymbolSetFor(int value, char letter);

// The Unicode character a byte prints as; 0 when it prints nothing but
// still takes its cell. Not for kUtf8, whose characters Utf8Characters reads.
char32_t CharacterFor(SymbolSet set, uint8_t byte);

// The characters of the UTF-8 symbol set from its bytes, fed one at a time.
// A byte that cannot go on the character begun stands for U+FFFD, as does
// the character it cut short.
class Utf8Characters {
 public:
  // The characters byte completes, in order (none, one, or two when it cut
  // one short): written to out, their count returned.
  int Feed(uint8_t byte, char32_t out[2]);
  // What was begun is dropped (a control byte or a command came between).
  void Clear() { count_ = 0; }

 private:
  uint8_t bytes_[4] = {};
  std::size_t count_ = 0;
  std::size_t length_ = 0;  // of the character begun
};

}  // namespace render
