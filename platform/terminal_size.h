// Growing a terminal that is smaller than the screen needs, and giving it
// its own size back at the end.
#pragma once

struct TerminalSize {
  int cols = 0;
  int rows = 0;
};

// The size of the terminal on fd; false when it does not tell.
bool ReadTerminalSize(int fd, TerminalSize* size);

// Asks the terminal on fd, which is smaller than cols x rows, to grow to at
// least that size (the xterm window-ops request, which xterm, VTE-based and
// many other terminals honour) and waits up to wait_ms for the new size.
// Returns the size the terminal has then. When the size changed, the old
// one is kept for RestoreTerminalSize.
TerminalSize GrowTerminal(int fd, TerminalSize now, int cols, int rows, int wait_ms);

// Asks the terminal GrowTerminal changed for its old size again, unless the
// user has changed the size since. Does nothing the second time.
void RestoreTerminalSize();
