/*
 * Checks the command table by its keys: rows with a letter of their own must be found by it, and
 * chosen commands must give the expected name or no row.
 */
#include "render/pcl_commands.h"

#include <gtest/gtest.h>

#include <string>

namespace render {
namespace {

TEST(PclCommandsTest, EveryRowIsFoundByItsCommand) {
  for (const PclCommand& row : PclCommands()) {
    SCOPED_TRACE(row.name);
    if (row.letter == kAnyLetter) continue;
    // Comparing addresses also catches two rows with the same key, since the lookup can return
    // just one of them.
    EXPECT_EQ(FindPclCommand(row.prefix, row.group, row.letter), &row);
  }
}

TEST(PclCommandsTest, ARowOfItsOwnLetterWinsAndTheRestIsPassedOver) {
  struct Case {
    char prefix, group, letter;
    std::string name;  // empty: passed over
  } cases[] = {
      {'(', 0, 'U', "Symbol Set"},
      {'(', 0, 'N', "Symbol Set"},
      {'(', 0, 'X', "Font Selection by ID"},
      {'(', 0, '@', "Default Font (Primary)"},
      {kTwoCharacter, 0, 'E', "Printer Reset"},
      {kTwoCharacter, 0, 'Y', ""},  // display functions
      {'(', 's', 'U', ""},
      {')', 0, 'U', ""},    // the secondary font
      {'&', 'l', 'H', ""},  // paper source
      {'*', 'r', 'A', ""},  // raster graphics
      {'&', 'a', 'h', ""},  // a lower-case letter never ends a command
      {'&', 0, 'L', ""},
  };
  for (const Case& c : cases) {
    // The brace list keeps the zero characters, where a C string would end.
    SCOPED_TRACE((std::string{c.prefix, c.group, c.letter}));
    const PclCommand* row = FindPclCommand(c.prefix, c.group, c.letter);
    EXPECT_EQ(row ? row->name : "", c.name);
  }
  // The row exists, but its null handler makes PclInterpreter::Parameter do nothing.
  EXPECT_EQ(FindPclCommand('(', 0, '@')->handler, nullptr);
}

}  // namespace
}  // namespace render
