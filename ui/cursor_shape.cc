/*
 * Hides the text cursor or restores the shape saved at start-up. InitCursorShape must run before
 * the cursor is first hidden, or the hidden shape would be the one saved.
 */
#include "ui/cursor_shape.h"

#include "platform/console.h"
#include "platform/exit.h"
#include "platform/program_state.h"

namespace {
struct CursorShapeState {
  uint16_t savedCursorShape = 0x0607;  // the shape in effect at start-up
};
uint16_t& SavedShape() { return ModuleState<CursorShapeState>().savedCursorShape; }
}  // namespace

void InitCursorShape() {
  SavedShape() = console::CursorShape();
  AddExitHandler([] { SetCursor(kCursorStartup); });
}

// Other settings change nothing.
void SetCursor(uint8_t setting) {
  if (setting == kCursorHidden) console::SetCursorShape(0x2000);
  if (setting == kCursorStartup) console::SetCursorShape(SavedShape());
}

uint16_t SavedCursorShape() { return SavedShape(); }
