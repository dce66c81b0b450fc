#include "platform/terminal_capabilities.h"

#include <curses.h>
#include <term.h>

const char* MissingTerminalCapability(const char* term, int fd) {
  TERMINAL* current = cur_term;
  int err = 0;
  if (setupterm(term, fd, &err) != OK) {
    set_curterm(current);
    return nullptr;
  }
  // Without cursor addressing (TERM=dumb) the whole screen comes out as one line.
  const char* cup = tigetstr("cup");
  const bool can_move = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  set_curterm(current);
  return can_move ? nullptr : "move the cursor (no cursor_address, cup)";
}
