// A line of print columns as the stamp line and the cover lay them out:
// padded to a column, cut at a column, whatever the characters. In the PC-8
// symbol set every column is one code page 437 byte, as ever; in UTF-8 a
// column holds a character's bytes, a wide character takes two and a
// combining mark stays with its letter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ColumnLine {
 public:
  explicit ColumnLine(bool utf8) : utf8_(utf8) {
    if (utf8_)
      columns_.reserve(80);
    else
      cells_.reserve(80);
  }

  // Code page 437 cells, one a column.
  void AppendCells(std::string_view cells);
  // A file name or text as the system spells it: a valid UTF-8 one by its
  // characters in UTF-8 (as the cells the screen shows in PC-8), any other
  // byte for byte as code page 437.
  void AppendText(std::string_view text);
  // The columns of another line of the same symbol set.
  void Append(const ColumnLine& other);
  // Blanks up to column n.
  void PadTo(std::size_t n);
  // The first n columns; a wide character cut in half leaves a blank.
  void CutTo(std::size_t n);
  // The last column a blank.
  void BlankLast();

  std::size_t size() const { return utf8_ ? columns_.size() : cells_.size(); }
  bool empty() const { return size() == 0; }
  // The bytes the printer receives.
  std::string Bytes() const;

 private:
  void AppendCharacter(char32_t ch);

  bool utf8_;
  // In UTF-8, what prints in each column; the second column of a wide
  // character is empty.
  std::vector<std::string> columns_;
  // In PC-8, the byte of each column (headers are many: one a page).
  std::string cells_;
  char32_t last_ = 0;  // the character of the last column, for a mark to join
};
