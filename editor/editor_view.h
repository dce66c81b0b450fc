// What the kit shows of the text: screen columns of a line with its tabs
// expanded, the view kept around the cursor, and the window drawn.
#pragma once

#include <cstddef>
#include <string>

#include "editor/editor_kit.h"

constexpr std::size_t kEditorTabWidth = 8;

// Shown where the screen's code page has no form for a character.
constexpr char kEditorPlaceholder = '\xFE';

// Where the character that starts at byte index of line ends (one byte in a
// code page 437 text; a byte that starts no valid character is one of its own).
std::size_t NextCharacter(const std::string& line, std::size_t index, bool utf8);
// Where the character before byte index of line starts.
std::size_t PreviousCharacter(const std::string& line, std::size_t index, bool utf8);

// The screen column (from 0) at which byte index of line is shown.
std::size_t DisplayColumn(const std::string& line, std::size_t index, bool utf8);
// The byte index of line shown at or first after screen column col.
std::size_t IndexAtColumn(const std::string& line, std::size_t col, bool utf8);

int WindowWidth(const EditorState& state);
int WindowHeight(const EditorState& state);
// Moves the view so that the cursor lies inside the window.
void ScrollToCursor(EditorState& state);
// Draws the text inside the window in colour 1 and puts the cursor on screen.
void DrawEditorWindow(const EditorState& state);
