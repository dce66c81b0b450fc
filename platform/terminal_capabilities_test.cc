/*
 * Checks which terminal types are reported as unable to move the cursor, and that an unknown type
 * is not reported.
 */
#include "platform/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TerminalCapabilitiesTest, ATerminalThatCannotPlaceTheCursorIsNamedWithTheCapability) {
  struct Case {
    const char* term;
    const char* missing;  // nullptr: usable
  };
  const Case cases[] = {
      {"dumb", "move the cursor (no cursor_address, cup)"},
      {"xterm-256color", nullptr},
      {"linux", nullptr},
      {"screen", nullptr},
      {"no-such-terminal-type", nullptr},  // refused when the terminal starts
  };
  for (const Case& c : cases) {
    const char* got = MissingTerminalCapability(c.term, -1);
    // A null result is compared as empty text, since std::string cannot be built from nullptr.
    EXPECT_EQ(got ? std::string(got) : "", c.missing ? c.missing : "") << c.term;
  }
}

}  // namespace
