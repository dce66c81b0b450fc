// The 80 x 25 text screen as a grid of cells (a code page 437 character and an
// attribute byte), with the console window, the cursor and the current
// attribute, and the console rules for writing into it. It knows nothing of
// terminals: a backend turns it into terminal output.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
};

class Screen {
 public:
  static constexpr int kCols = 80;
  static constexpr int kRows = 25;
  static constexpr int kCellBytes = kCols * kRows * 2;  // 4000, as in video memory
  using CellBytes = std::array<uint8_t, kCellBytes>;

  Screen() { Reset(); }
  // Blank light grey screen, whole-screen window, cursor at (1,1).
  void Reset();

  // Window in absolute coordinates from 1; moves the cursor to its top-left.
  // An impossible rectangle leaves the window unchanged.
  void SetWindow(int left, int top, int right, int bottom);
  int WindowLeft() const { return left_; }
  int WindowTop() const { return top_; }
  int WindowRight() const { return right_; }
  int WindowBottom() const { return bottom_; }

  // Blanks the window in the current attribute and homes the cursor.
  void ClearWindow();
  // Blanks from the cursor to the window's right edge.
  void ClearToEndOfLine();

  // Cursor moves relative to the window; a position outside it is ignored.
  void GotoXY(int col, int row);
  // Cursor move in absolute screen coordinates (may leave the window).
  void GotoAbsolute(int col, int row);
  int WhereX() const { return cursor_col_ - left_ + 1; }
  int WhereY() const { return cursor_row_ - top_ + 1; }
  int CursorColumn() const { return cursor_col_; }  // absolute
  int CursorRow() const { return cursor_row_; }     // absolute

  void SetTextColor(int fg) { attr_ = static_cast<uint8_t>((attr_ & 0x70) | (fg & 0x0F)); }
  void SetTextBackground(int bg) {
    attr_ = static_cast<uint8_t>((attr_ & 0x0F) | ((bg & 0x07) << 4));
  }
  uint8_t TextAttr() const { return attr_; }
  void SetTextAttr(uint8_t attr) { attr_ = attr; }

  // Writes at the cursor and advances, by the console rules: 7 takes no cell
  // (the console sounds it), 8 moves left, 10 moves down, 13 to column 1;
  // past the right edge on to the next row, past the bottom the window scrolls.
  void WriteChar(uint8_t c);
  void Write(std::string_view s);

  // Writes straight into the cells at an absolute position, without moving
  // the cursor; clipped at the end of the screen.
  void WriteAt(int col, int row, std::string_view s, uint8_t attr);

  const Cell& At(int col, int row) const { return cells_[row - 1][col - 1]; }
  void Set(int col, int row, Cell c) { cells_[row - 1][col - 1] = c; }

  CellBytes SaveCells() const;
  void RestoreCells(const CellBytes& bytes);

  // For tests: the characters of one row (absolute), as bytes.
  std::string RowText(int row) const;
  // A part of a row: count characters from an absolute column.
  std::string Text(int col, int row, int count) const;

  // Increases on every change, so a backend can skip drawing an unchanged screen.
  uint64_t Version() const { return version_; }

 private:
  void ScrollUp();
  void LineFeed();

  std::array<std::array<Cell, kCols>, kRows> cells_;
  int left_ = 1, top_ = 1, right_ = kCols, bottom_ = kRows;
  int cursor_col_ = 1, cursor_row_ = 1;
  uint8_t attr_ = 0x07;
  uint64_t version_ = 0;
};
