// Saved screens for pop-ups (at most five nested) and framed windows.
#pragma once

#include <cstdint>
#include <string_view>

constexpr int MaxScreenDepth = 5;

void InitScreenStack();
// Saves the whole screen and the cursor; a sixth nested save ends the program.
void PushScreen();
// Gives back the top saved screen, its cursor and the colours under it.
void PopScreen();
int ScreenDepth();

// A frame from (left, top) to (right, bottom) in colour on black, with the
// title centred in its top line; leaves the whole screen as the window.
void DrawFrame(int left, int top, int right, int bottom, int colour, std::string_view title);
// PushScreen, DrawFrame, and the frame's inside as the console window.
void OpenWindow(int left, int top, int right, int bottom, int colour, std::string_view title);
// PopScreen, and the whole screen as the window.
void CloseWindow();
