// The one upper-casing of the program: the ASCII letters a to z become A to
// Z; every other byte (code page 437 letters, the bytes of UTF-8) stays, so
// upper-casing never depends on the locale.
#pragma once

#include <string>
#include <string_view>

inline constexpr char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

inline std::string UpperAscii(std::string_view text) {
  std::string s(text);
  for (char& c : s) c = UpperAscii(c);
  return s;
}
