#include "ui/cursor_shape.h"

#include "platform/console.h"
#include "platform/exit.h"

namespace {
uint16_t savedCursorShape = 0x0607;
}

void InitCursorShape() {
  savedCursorShape = console::CursorShape();
  AddExitHandler([] { SetCursor(kCursorStartup); });
}

void SetCursor(uint8_t setting) {
  if (setting == kCursorHidden) console::SetCursorShape(0x2000);
  if (setting == kCursorStartup) console::SetCursorShape(savedCursorShape);
}

uint16_t SavedCursorShape() { return savedCursorShape; }
