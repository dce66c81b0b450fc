/*
 * Converts between byte positions in a line and screen columns, and uses that to scroll and paint
 * the editor window. NextCharacter sets the step for every forward walk, so cursor columns and
 * drawn cells agree on where characters begin. Columns count from the start of the line with tabs
 * expanded. ScrollToCursor must run after the cursor moves and before DrawEditorWindow, which
 * takes the view position as it finds it.
 */
#include "editor/editor_view.h"

#include <algorithm>

#include "platform/charset.h"
#include "platform/console.h"

std::size_t NextCharacter(const std::string& line, std::size_t index, bool utf8) {
  if (index >= line.size()) return line.size();
  if (!utf8) return index + 1;
  char32_t ch;
  std::size_t n = charset::DecodeUtf8(reinterpret_cast<const uint8_t*>(line.data()) + index,
                                      line.size() - index, &ch);
  // An undecodable byte still advances by one; a step of 0 would make the loops over a line run
  // forever.
  return index + (n == 0 ? 1 : n);
}

std::size_t PreviousCharacter(const std::string& line, std::size_t index, bool utf8) {
  if (index == 0) return 0;
  if (!utf8) return index - 1;
  // Back to the start of the character that ends at index, or one byte.
  for (std::size_t back = std::min<std::size_t>(4, index); back > 1; --back)
    if (NextCharacter(line, index - back, true) == index) return index - back;
  // No sequence of two to four bytes ends exactly at index, so the byte before it stands alone.
  return index - 1;
}

namespace {

std::size_t NextColumn(std::size_t col, char c) {
  // A tab moves to the next multiple of 8, at least one column on: from 3 to 8, from 8 to 16.
  return c == '\t' ? (col / kEditorTabWidth + 1) * kEditorTabWidth : col + 1;
}

}  // namespace

std::size_t DisplayColumn(const std::string& line, std::size_t index, bool utf8) {
  std::size_t col = 0;
  for (std::size_t i = 0; i < index && i < line.size(); i = NextCharacter(line, i, utf8))
    col = NextColumn(col, line[i]);
  return col;
}

std::size_t IndexAtColumn(const std::string& line, std::size_t col, bool utf8) {
  std::size_t c = 0, i = 0;
  // A column inside a tab gives the index after it: in "a\tb", column 3 yields 2. Columns past the
  // text yield the line's size.
  for (; i < line.size() && c < col; i = NextCharacter(line, i, utf8)) c = NextColumn(c, line[i]);
  return i;
}

// Both edges belong to the window, hence the + 1.
int WindowWidth(const EditorState& state) { return state.right - state.left + 1; }
int WindowHeight(const EditorState& state) { return state.bottom - state.top + 1; }

void ScrollToCursor(EditorState& state) {
  std::size_t height = static_cast<std::size_t>(WindowHeight(state));
  if (state.row < state.topLine) state.topLine = state.row;
  // Scrolls just far enough to make the cursor's row the last one shown: row 30 with height 20
  // gives topLine 11.
  if (state.row >= state.topLine + height) state.topLine = state.row - height + 1;
  std::size_t width = static_cast<std::size_t>(WindowWidth(state));
  std::size_t col = DisplayColumn(state.lines[state.row], state.column, state.utf8);
  if (col < state.leftColumn) state.leftColumn = col;
  if (col >= state.leftColumn + width) state.leftColumn = col - width + 1;
}

namespace {

// The cell that shows the character of a UTF-8 line at index.
char Cell(const std::string& line, std::size_t index, std::size_t end) {
  char32_t ch;
  if (charset::DecodeUtf8(reinterpret_cast<const uint8_t*>(line.data()) + index, end - index,
                          &ch) == 0)
    return kEditorPlaceholder;
  if (ch < 0x80) return static_cast<char>(ch);
  int cell = charset::UnicodeToCp437(ch);
  return cell < 0 ? kEditorPlaceholder : static_cast<char>(cell);
}

// The part of a line shown from screen column from, width cells, blank-filled.
std::string VisiblePart(const std::string& line, std::size_t from, std::size_t width, bool utf8) {
  // Cells are built from column 0 even when scrolled right, because tab stops depend on the full
  // count.
  std::string cells;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t next = NextCharacter(line, i, utf8);
    if (line[i] == '\t') {
      do cells.push_back(' ');
      while (cells.size() % kEditorTabWidth != 0);
    } else {
      cells.push_back(utf8 ? Cell(line, i, next) : line[i]);
    }
    if (cells.size() >= from + width) break;
    i = next;
  }
  // The check keeps substr from throwing when the line ends left of the view.
  std::string out = from < cells.size() ? cells.substr(from, width) : std::string();
  out.resize(width, ' ');
  return out;
}

}  // namespace

void DrawEditorWindow(const EditorState& state) {
  Screen& screen = console::screen();
  std::size_t width = static_cast<std::size_t>(WindowWidth(state));
  uint8_t attr = EditorColour(1);
  for (int r = 0; r < WindowHeight(state); ++r) {
    std::size_t line = state.topLine + static_cast<std::size_t>(r);
    std::string cells = line < state.lines.size()
                            ? VisiblePart(state.lines[line], state.leftColumn, width, state.utf8)
                            : std::string(width, ' ');
    screen.WriteAt(state.left + 1, state.top + 1 + r, cells, attr);
  }
  // The subtraction is unsigned, so leftColumn must not exceed the cursor's column.
  std::size_t col =
      DisplayColumn(state.lines[state.row], state.column, state.utf8) - state.leftColumn;
  screen.GotoAbsolute(state.left + 1 + static_cast<int>(col),
                      state.top + 1 + static_cast<int>(state.row - state.topLine));
}
