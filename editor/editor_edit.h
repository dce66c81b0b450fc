// The kit's editing and cursor commands on one EditorState. A command that
// would take the text past its capacity changes nothing and returns false.
#pragma once

#include <cstdint>

#include "editor/editor_kit.h"

bool EditTypeChar(EditorState& state, uint8_t c);
// Splits the line at the cursor; with automatic indentation the new line
// starts with the blanks that begin the old one.
bool EditNewLine(EditorState& state);
// Blanks up to the next tab stop.
bool EditTab(EditorState& state);
void EditBackspace(EditorState& state);
void EditDeleteChar(EditorState& state);
void EditDeleteLine(EditorState& state);

void MoveLeft(EditorState& state);
void MoveRight(EditorState& state);
// Up and down keep the screen column the cursor had.
void MoveUp(EditorState& state);
void MoveDown(EditorState& state);
void MoveLineStart(EditorState& state);
void MoveLineEnd(EditorState& state);
void MovePageUp(EditorState& state);
void MovePageDown(EditorState& state);
void MoveTextStart(EditorState& state);
void MoveTextEnd(EditorState& state);
