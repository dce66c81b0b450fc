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

namespace detail {
// No character composes with the one before it below the marks, nor among
// the punctuation, symbols and CJK that lie between the Balinese marks and
// the kana voicing marks (unicode_text.cc checks it against its table).
inline constexpr char32_t kFirstMark = 0x300, kGapStart = 0x1B36, kGapEnd = 0x3099;
}  // namespace detail

// Inline: nearly every character of a text is one of those.
inline char32_t Compose(char32_t first, char32_t second) {
  if (second < detail::kFirstMark || (second >= detail::kGapStart && second < detail::kGapEnd))
    return 0;
  return detail::ComposeMark(first, second);
}

}  // namespace charset
