/*
 * Splits the console's byte stream into key presses: a first byte of 0 makes the next byte a scan
 * code.
 */
#include "platform/keys.h"

#include "platform/console.h"

KeyPress ReadKeyPress() {
  const uint8_t first = console::ReadKey();
  if (first != 0) return {false, first};
  return {true, console::ReadKey()};
}

bool EscWaiting() {
  while (console::KeyPressed()) {
    if (ReadKeyPress().Is(KeyEsc)) return true;
  }
  return false;
}

bool EscWaitingInLoop() { return console::KeyPressedInLoop() && EscWaiting(); }
