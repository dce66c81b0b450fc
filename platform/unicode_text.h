// What a character takes on a line and how it joins the one before it:
// East Asian wide and fullwidth characters take two columns, combining
// marks none, and a mark that Unicode composes with its base becomes one
// character with it ("e" and U+0301 become "é"), as NFC puts it.
#pragma once

namespace charset {

// The columns ch takes in a fixed-pitch line: 2, 1, or 0 for a mark that
// joins the character before it. A character the tables do not know takes 1.
int ColumnsOf(char32_t ch);

// The one character that first and second compose to, 0 when they do not
// compose.
inline char32_t Compose(char32_t first, char32_t second);

namespace detail {
char32_t ComposeMark(char32_t first, char32_t second);
}  // namespace detail

// Inline: nearly every character of a text is below the marks, and no
// character below them composes with the one before it.
inline char32_t Compose(char32_t first, char32_t second) {
  return second < 0x300 ? 0 : detail::ComposeMark(first, second);
}

}  // namespace charset
