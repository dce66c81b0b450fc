/*
 * Applies console output to a grid of character and attribute cells. Write hands its bytes one by
 * one to WriteChar, which stores a cell or moves the cursor, and LineFeed scrolls the window once
 * the cursor is on its bottom row. Window edges and cursor are absolute and count from 1, so cell
 * access subtracts 1.
 */
#include "platform/screen.h"

void Screen::Reset() {
  for (auto& row : cells_) row.fill(Cell{' ', 0x07});
  left_ = 1;
  top_ = 1;
  right_ = kCols;
  bottom_ = kRows;
  cursor_col_ = 1;
  cursor_row_ = 1;
  attr_ = 0x07;
  ++version_;
}

void Screen::SetWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kCols || bottom > kRows || left > right || top > bottom)
    return;
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  cursor_col_ = left;
  cursor_row_ = top;
  ++version_;
}

void Screen::ClearWindow() {
  for (int r = top_; r <= bottom_; ++r)
    for (int c = left_; c <= right_; ++c) cells_[r - 1][c - 1] = Cell{' ', attr_};
  cursor_col_ = left_;
  cursor_row_ = top_;
  ++version_;
}

void Screen::ClearToEndOfLine() {
  if (cursor_row_ < 1 || cursor_row_ > kRows) return;
  for (int c = cursor_col_; c <= right_; ++c) cells_[cursor_row_ - 1][c - 1] = Cell{' ', attr_};
  ++version_;
}

void Screen::GotoXY(int col, int row) {
  // Window column 1 is left_ itself: with left_ 10, col 3 gives 10 + 3 - 1 = 12.
  int c = left_ + col - 1;
  int r = top_ + row - 1;
  if (col < 1 || row < 1 || c > right_ || r > bottom_) return;
  cursor_col_ = c;
  cursor_row_ = r;
  ++version_;
}

void Screen::GotoAbsolute(int col, int row) {
  if (col < 1 || row < 1 || col > kCols || row > kRows) return;
  cursor_col_ = col;
  cursor_row_ = row;
  ++version_;
}

void Screen::ScrollUp() {
  // Top row first, so each row is read before it is overwritten; r counts from 1, so cells_[r] is
  // the row below.
  for (int r = top_; r < bottom_; ++r)
    for (int c = left_; c <= right_; ++c) cells_[r - 1][c - 1] = cells_[r][c - 1];
  for (int c = left_; c <= right_; ++c) cells_[bottom_ - 1][c - 1] = Cell{' ', attr_};
}

void Screen::LineFeed() {
  // Also true for a cursor put below the window by GotoAbsolute; it scrolls and comes back to the
  // bottom row.
  if (cursor_row_ >= bottom_) {
    ScrollUp();
    cursor_row_ = bottom_;
  } else {
    ++cursor_row_;
  }
}

void Screen::WriteChar(uint8_t c) {
  // A cursor put outside the window by an absolute move writes where it stands,
  // as the BIOS would, and comes back into the window at the next line end.
  switch (c) {
    case 7:
      return;
    case 8:
      if (cursor_col_ > left_) --cursor_col_;
      break;
    case 10:
      LineFeed();
      break;
    case 13:
      cursor_col_ = left_;
      break;
    default:
      if (cursor_row_ >= 1 && cursor_row_ <= kRows && cursor_col_ >= 1 && cursor_col_ <= kCols)
        cells_[cursor_row_ - 1][cursor_col_ - 1] = Cell{c, attr_};
      // The wrap comes with the character that fills the last column, so writing the bottom right
      // cell scrolls at once.
      if (++cursor_col_ > right_) {
        cursor_col_ = left_;
        LineFeed();
      }
      break;
  }
  ++version_;
}

void Screen::Write(std::string_view s) {
  for (char ch : s) WriteChar(static_cast<uint8_t>(ch));
}

void Screen::WriteAt(int col, int row, std::string_view s, uint8_t attr) {
  if (row < 1 || row > kRows || col < 1) return;
  for (char ch : s) {
    if (col > kCols) break;
    cells_[row - 1][col - 1] = Cell{static_cast<uint8_t>(ch), attr};
    ++col;
  }
  ++version_;
}

// Row by row, character before attribute, the order RestoreCells relies on: the cell at column 1,
// row 2 starts at byte 160.
Screen::CellBytes Screen::SaveCells() const {
  CellBytes bytes;
  std::size_t i = 0;
  for (const auto& row : cells_)
    for (const Cell& cell : row) {
      bytes[i++] = cell.ch;
      bytes[i++] = cell.attr;
    }
  return bytes;
}

void Screen::RestoreCells(const CellBytes& bytes) {
  std::size_t i = 0;
  for (auto& row : cells_)
    for (Cell& cell : row) {
      cell.ch = bytes[i++];
      cell.attr = bytes[i++];
    }
  ++version_;
}

std::string Screen::RowText(int row) const { return Text(1, row, kCols); }

// Columns past kCols are cut off, but row is not checked and must be 1 to kRows.
std::string Screen::Text(int col, int row, int count) const {
  std::string out;
  for (int c = col; c < col + count && c <= kCols; ++c)
    out.push_back(static_cast<char>(cells_[row - 1][c - 1].ch));
  return out;
}
