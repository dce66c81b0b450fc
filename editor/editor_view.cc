#include "editor/editor_view.h"

#include "platform/console.h"

std::size_t DisplayColumn(const std::string& line, std::size_t index) {
  std::size_t col = 0;
  for (std::size_t i = 0; i < index && i < line.size(); ++i)
    col = line[i] == '\t' ? (col / kEditorTabWidth + 1) * kEditorTabWidth : col + 1;
  return col;
}

std::size_t IndexAtColumn(const std::string& line, std::size_t col) {
  std::size_t c = 0, i = 0;
  for (; i < line.size() && c < col; ++i)
    c = line[i] == '\t' ? (c / kEditorTabWidth + 1) * kEditorTabWidth : c + 1;
  return i;
}

int WindowWidth(const EditorState& state) { return state.right - state.left + 1; }
int WindowHeight(const EditorState& state) { return state.bottom - state.top + 1; }

void ScrollToCursor(EditorState& state) {
  std::size_t height = static_cast<std::size_t>(WindowHeight(state));
  if (state.row < state.topLine) state.topLine = state.row;
  if (state.row >= state.topLine + height) state.topLine = state.row - height + 1;
  std::size_t width = static_cast<std::size_t>(WindowWidth(state));
  std::size_t col = DisplayColumn(state.lines[state.row], state.column);
  if (col < state.leftColumn) state.leftColumn = col;
  if (col >= state.leftColumn + width) state.leftColumn = col - width + 1;
}

namespace {

// The part of a line shown from screen column from, width cells, blank-filled.
std::string VisiblePart(const std::string& line, std::size_t from, std::size_t width) {
  std::string cells;
  for (char c : line) {
    if (c == '\t') {
      do cells.push_back(' ');
      while (cells.size() % kEditorTabWidth != 0);
    } else {
      cells.push_back(c);
    }
    if (cells.size() >= from + width) break;
  }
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
                            ? VisiblePart(state.lines[line], state.leftColumn, width)
                            : std::string(width, ' ');
    screen.WriteAt(state.left + 1, state.top + 1 + r, cells, attr);
  }
  std::size_t col = DisplayColumn(state.lines[state.row], state.column) - state.leftColumn;
  screen.GotoAbsolute(state.left + 1 + static_cast<int>(col),
                      state.top + 1 + static_cast<int>(state.row - state.topLine));
}
