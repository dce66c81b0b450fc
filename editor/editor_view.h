// What the kit shows of the text: screen columns of a line with its tabs
// expanded, the view kept around the cursor, and the window drawn.
#pragma once

#include <cstddef>
#include <string>

#include "editor/editor_kit.h"

constexpr std::size_t kEditorTabWidth = 8;

// The screen column (from 0) at which byte index of line is shown.
std::size_t DisplayColumn(const std::string& line, std::size_t index);
// The byte index of line shown at or first after screen column col.
std::size_t IndexAtColumn(const std::string& line, std::size_t col);

int WindowWidth(const EditorState& state);
int WindowHeight(const EditorState& state);
// Moves the view so that the cursor lies inside the window.
void ScrollToCursor(EditorState& state);
// Draws the text inside the window in colour 1 and puts the cursor on screen.
void DrawEditorWindow(const EditorState& state);
