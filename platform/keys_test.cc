/*
 * Queues plain and extended keys on a headless console and checks that ReadKeyPress keeps them
 * apart.
 */
#include "platform/keys.h"

#include <gtest/gtest.h>

#include "platform/console.h"
#include "platform/headless_backend.h"
#include "tests/program_test.h"

namespace {

class KeysTest : public ProgramTest {};

TEST_F(KeysTest, AKeyPressIsOneCharacterOrOneWholeExtendedKey) {
  HeadlessBackend keys;
  console::SetBackend(&keys);
  keys.PressExtended(ScanF1);
  keys.Press(KeyEsc);
  keys.PressExtended(ScanAltD);  // its scan code equals the code of a blank
  keys.Press(' ');

  const KeyPress f1 = ReadKeyPress();
  EXPECT_TRUE(f1.IsScan(ScanF1));
  // 59 is also the character code of a semicolon, so Is must refuse an extended key.
  EXPECT_FALSE(f1.Is(ScanF1));
  EXPECT_TRUE(ReadKeyPress().Is(KeyEsc));
  const KeyPress altD = ReadKeyPress();
  EXPECT_FALSE(altD.Is(' '));
  EXPECT_TRUE(altD.IsScan(ScanAltD));
  EXPECT_TRUE(ReadKeyPress().Is(' '));
  EXPECT_FALSE(console::KeyPressed());
}

}  // namespace
