// The frame sets: box-drawing characters of code page 437 (the printer's
// PC-8 set has the same ones), named by where they are used.
#pragma once

struct FrameSet {
  char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

// Double lines across, single lines down: the windows of the screen stack.
inline constexpr FrameSet kWindowFrame = {'\xD5', '\xB8', '\xD4', '\xBE', '\xCD', '\xB3'};
// Double lines all round: the critical-error box and the title page's title.
inline constexpr FrameSet kDoubleFrame = {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};
// Single lines all round: the editor.
inline constexpr FrameSet kSingleFrame = {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
