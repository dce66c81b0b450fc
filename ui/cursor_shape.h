// The text cursor: hidden for the list screens, and the start-up shape back
// when they close and whenever the program ends.
#pragma once

#include <cstdint>

constexpr uint8_t kCursorHidden = 2;
constexpr uint8_t kCursorStartup = 3;

// Records the start-up shape and registers its restore at program end.
void InitCursorShape();
// 2: hidden (0x2000); 3: the start-up shape.
void SetCursor(uint8_t setting);
uint16_t SavedCursorShape();
