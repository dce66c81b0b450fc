// How the terminal can show a picture: the kitty graphics protocol, sixel,
// or not at all (the program then draws in cells). Chosen once, before the
// terminal is taken over: QUIRETTE_GRAPHICS=kitty|sixel|cells forces it;
// otherwise a terminal that names itself kitty, Ghostty or WezTerm, or that
// answers the kitty query, gets kitty, and one whose device attributes list
// sixel gets sixel.
#pragma once

#include <string>
#include <string_view>

enum class Graphics { kCells, kKitty, kSixel };

// What the terminal answered, read as the choice it allows. replies: every
// byte the terminal sent back to the queries (QueryText).
Graphics GraphicsFromReplies(std::string_view replies);
// The queries: kitty's (a one-pixel picture it answers OK to), the cell
// size in pixels, then the primary device attributes, which every terminal
// answers last.
std::string_view QueryText();
// The cell size a "CSI 6 ; height ; width t" reply in replies gives; false
// when there is none.
bool CellSizeFromReplies(std::string_view replies, int* width, int* height);

// Chooses from the environment, else asks the terminal on in_fd / out_fd
// (both a terminal in its normal mode) and waits a moment for the answer.
void ChooseGraphics(int in_fd, int out_fd);
// The choice; kCells until ChooseGraphics ran.
Graphics TerminalGraphics();
// The pixel size of one cell: the terminal's, else 10 x 20.
void CellPixels(int* width, int* height);
// Sets the choice directly (tests).
void SetTerminalGraphics(Graphics graphics);
