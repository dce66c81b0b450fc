/*
 * Changes the text and moves the cursor of an EditorState, whose lines are held without their
 * ends. lineEnds[i] stands between lines i and i + 1, so there is one end fewer than there are
 * lines, and commands that split, join or delete lines update both lists. textBytes counts the
 * bytes of the lines alone. Commands that add text check the capacity before they touch anything;
 * edits finish in Changed, which marks the text modified and notes the cursor's screen column.
 */
#include "editor/editor_edit.h"

#include <algorithm>

#include "editor/editor_view.h"
#include "platform/charset.h"

namespace {

bool Fits(const EditorState& state, std::size_t more) {
  return EditorTextSize(state) + more <= state.capacity;
}

std::string& CurrentLine(EditorState& state) { return state.lines[state.row]; }

// column counts bytes, wantColumn screen columns. Up and down aim for wantColumn, so a pass
// through a short line does not lose the place.
void KeepColumn(EditorState& state) {
  state.wantColumn = DisplayColumn(CurrentLine(state), state.column, state.utf8);
}

void Changed(EditorState& state) {
  state.modified = true;
  KeepColumn(state);
}

// Leaves wantColumn alone on purpose: only sideways moves and edits set a new one. A row past the
// end is taken as the last.
void GoToRow(EditorState& state, std::size_t row) {
  state.row = std::min(row, state.lines.size() - 1);
  state.column = IndexAtColumn(CurrentLine(state), state.wantColumn, state.utf8);
}

// The bytes a typed cell of the screen becomes in the text.
std::string TypedBytes(const EditorState& state, uint8_t cell) {
  // Cells below 0x80 are one byte in either encoding; in UTF-8 text a higher one goes through
  // Unicode and takes several bytes.
  if (!state.utf8 || cell < 0x80) return std::string(1, static_cast<char>(cell));
  return charset::EncodeUtf8(charset::Cp437ToUnicode(cell));
}

}  // namespace

bool EditTypeChar(EditorState& state, uint8_t c) {
  std::string& line = CurrentLine(state);
  const std::string bytes = TypedBytes(state, c);
  // Overwriting replaces the whole character under the cursor.
  std::size_t replaced = 0;
  // At the end of the line there is nothing to replace, so overwrite mode appends.
  if (!state.insertMode && state.column < line.size())
    replaced = NextCharacter(line, state.column, state.utf8) - state.column;
  // Only growth needs room: a two-byte character typed over a one-byte one asks for 1 more, and an
  // equal swap works even in a full text.
  if (bytes.size() > replaced && !Fits(state, bytes.size() - replaced)) return false;
  line.replace(state.column, replaced, bytes);
  state.textBytes = state.textBytes - replaced + bytes.size();
  state.column += bytes.size();
  Changed(state);
  return true;
}

bool EditNewLine(EditorState& state) {
  std::string& line = CurrentLine(state);
  std::string indent;
  if (state.autoIndent) {
    std::size_t n = line.find_first_not_of(" \t");
    // The indentation stops at the cursor: with four leading blanks and the cursor at 2, the new
    // line gets 2 blanks in front of the 2 that move down with the rest.
    indent = line.substr(0, std::min(n == std::string::npos ? line.size() : n, state.column));
  }
  if (!Fits(state, state.lineEnd.size() + indent.size())) return false;
  // rest is copied before the insertion below, which may move the strings in memory; line must not
  // be used after it.
  std::string rest = indent + line.substr(state.column);
  line.resize(state.column);
  state.lines.insert(state.lines.begin() + static_cast<std::ptrdiff_t>(state.row) + 1, rest);
  // The line's own end now follows the rest.
  state.lineEnds.insert(state.lineEnds.begin() + static_cast<std::ptrdiff_t>(state.row),
                        state.lineEnd);
  // The split only moves bytes between lines, and line ends are not counted here, so the
  // indentation is the whole growth.
  state.textBytes += indent.size();
  ++state.row;
  state.column = indent.size();
  Changed(state);
  return true;
}

bool EditTab(EditorState& state) {
  std::size_t col = DisplayColumn(CurrentLine(state), state.column, state.utf8);
  // If the tab width were 8, column 5 would get 3 blanks and column 8 a full 8, never none.
  std::size_t blanks = kEditorTabWidth - col % kEditorTabWidth;
  bool saved = state.insertMode;
  // Blanks are inserted even in overwrite mode, so a tab never eats text.
  state.insertMode = true;
  // Room for all the blanks is checked at once, so a tab goes in whole or not at all and the
  // results of EditTypeChar need no look.
  if (!Fits(state, blanks)) {
    state.insertMode = saved;
    return false;
  }
  for (std::size_t i = 0; i < blanks; ++i) EditTypeChar(state, ' ');
  state.insertMode = saved;
  return true;
}

void EditBackspace(EditorState& state) {
  if (state.column > 0) {
    std::size_t start = PreviousCharacter(CurrentLine(state), state.column, state.utf8);
    CurrentLine(state).erase(start, state.column - start);
    // Must come before column is moved to start, as the difference is the number of bytes erased.
    state.textBytes -= state.column - start;
    state.column = start;
  } else if (state.row > 0) {
    std::string tail = std::move(CurrentLine(state));
    state.lines.erase(state.lines.begin() + static_cast<std::ptrdiff_t>(state.row));
    // The end that goes is the one between the two joined lines, at row - 1.
    state.lineEnds.erase(state.lineEnds.begin() + static_cast<std::ptrdiff_t>(state.row) - 1);
    --state.row;
    // Taken before the tail is added, so the cursor stands at the seam.
    state.column = CurrentLine(state).size();
    CurrentLine(state) += tail;
  } else {
    return;
  }
  Changed(state);
}

void EditDeleteChar(EditorState& state) {
  std::string& line = CurrentLine(state);
  if (state.column < line.size()) {
    std::size_t end = NextCharacter(line, state.column, state.utf8);
    line.erase(state.column, end - state.column);
    state.textBytes -= end - state.column;
  } else if (state.row + 1 < state.lines.size()) {
    // The bytes only change lines, so textBytes stays as it is.
    line += state.lines[state.row + 1];
    state.lines.erase(state.lines.begin() + static_cast<std::ptrdiff_t>(state.row) + 1);
    state.lineEnds.erase(state.lineEnds.begin() + static_cast<std::ptrdiff_t>(state.row));
  } else {
    return;
  }
  Changed(state);
}

void EditDeleteLine(EditorState& state) {
  state.textBytes -= CurrentLine(state).size();
  if (state.lines.size() == 1) {
    // The text keeps at least one line, which CurrentLine and the clamps to size() - 1 rely on.
    CurrentLine(state).clear();
  } else {
    // The line goes with its end; the last line, with the end before it.
    const std::size_t end = std::min(state.row, state.lineEnds.size() - 1);
    state.lines.erase(state.lines.begin() + static_cast<std::ptrdiff_t>(state.row));
    state.lineEnds.erase(state.lineEnds.begin() + static_cast<std::ptrdiff_t>(end));
  }
  // After the last line went, row points past the end: deleting row 2 of 3 drops lineEnds[1] and
  // puts the cursor on row 1.
  state.row = std::min(state.row, state.lines.size() - 1);
  state.column = 0;
  Changed(state);
}

void MoveLeft(EditorState& state) {
  if (state.column > 0) {
    state.column = PreviousCharacter(CurrentLine(state), state.column, state.utf8);
  } else if (state.row > 0) {
    --state.row;
    state.column = CurrentLine(state).size();
  }
  KeepColumn(state);
}

void MoveRight(EditorState& state) {
  if (state.column < CurrentLine(state).size()) {
    state.column = NextCharacter(CurrentLine(state), state.column, state.utf8);
  } else if (state.row + 1 < state.lines.size()) {
    ++state.row;
    state.column = 0;
  }
  KeepColumn(state);
}

void MoveUp(EditorState& state) {
  // row is unsigned, so going up from row 0 would wrap to a huge number and land on the last line.
  if (state.row > 0) GoToRow(state, state.row - 1);
}

void MoveDown(EditorState& state) { GoToRow(state, state.row + 1); }

void MoveLineStart(EditorState& state) {
  state.column = 0;
  KeepColumn(state);
}

void MoveLineEnd(EditorState& state) {
  state.column = CurrentLine(state).size();
  KeepColumn(state);
}

void MovePageUp(EditorState& state) {
  std::size_t page = static_cast<std::size_t>(WindowHeight(state) - 1);
  // A window of one line would give a page of 0, and the key would do nothing.
  page = std::max<std::size_t>(page, 1);
  state.topLine -= std::min(state.topLine, page);
  GoToRow(state, state.row - std::min(state.row, page));
}

void MovePageDown(EditorState& state) {
  std::size_t page = static_cast<std::size_t>(WindowHeight(state) - 1);
  page = std::max<std::size_t>(page, 1);
  std::size_t last = state.lines.size() - 1;
  // View and cursor go on by the same page, so the cursor keeps its place in the window until the
  // end of the text stops one of them.
  state.topLine = std::min(state.topLine + page, last);
  GoToRow(state, std::min(state.row + page, last));
}

void MoveTextStart(EditorState& state) {
  state.row = state.column = 0;
  KeepColumn(state);
}

void MoveTextEnd(EditorState& state) {
  state.row = state.lines.size() - 1;
  state.column = CurrentLine(state).size();
  KeepColumn(state);
}
