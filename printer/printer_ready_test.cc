/*
 * Feeds status bytes to PrinterReady and queued keys to PrinterErrorPrompt. The keys fixture
 * records the screen at each wait for a key, which is how the pop-up can be examined after it has
 * closed.
 */
#include "printer/printer_ready.h"

#include <gtest/gtest.h>

#include "tests/picker_fixture.h"
#include "tests/capture_sink.h"
#include "platform/keys.h"

namespace {

class PrinterReadyTest : public PickerFixture {};

TEST_F(PrinterReadyTest, OnlyTheNotBusyBitCounts) {
  struct Case {
    uint8_t status;
    // 0x7F sets all bits but the top one and is still not ready.
    bool ready;
  } cases[] = {{0x80, true}, {0x90, true},  {0xA0, true} /* out of paper */,
               {0xFF, true}, {0x00, false}, {0x10, false},
               {0x7F, false}};
  for (const Case& c : cases) {
    SetCapturedStatus(c.status);
    // The cast prints the status as a number, where a uint8_t would come out as a character.
    EXPECT_EQ(PrinterReady(), c.ready) << int(c.status);
  }
  EXPECT_TRUE(keys.waits.empty());  // no pop-up
}

TEST_F(PrinterReadyTest, ThePromptExplainsAndEscLeaves) {
  // Text that must be gone at the end, since the prompt clears the screen before it opens its
  // window.
  console::Write("job screen");
  keys.Press(KeyEsc);
  EXPECT_FALSE(PrinterErrorPrompt());
  ASSERT_EQ(keys.waits.size(), 1u);
  const Screen& s = keys.waits[0].screen;
  // Columns 15 to 65 make 51: two corners, 15 and 17 bars, and 17 for the title in its brackets.
  EXPECT_EQ(s.Text(15, 7, 51), "\xd5" + std::string(15, '\xcd') + "[ Printer Error ]" +
                                   std::string(17, '\xcd') + "\xb8");
  const char* lines[] = {"Your printer is not ready.  The program will",
                         "not work if you procede beyond this point.  You",
                         "need a laser printer compatible with the Hewlett",
                         "Packard LaserJet Series II escape sequences",
                         "on line as LPT1.  Use <esc> to exit or any",
                         "other key when ready to continue.  "};
  for (int i = 0; i < 6; ++i) {
    std::string want = lines[i];
    // Inside the frame a row is 49 wide, blank after its text.
    want.resize(49, ' ');
    EXPECT_EQ(s.Text(16, 8 + i, 49), want);
  }
  EXPECT_EQ(s.CursorColumn(), 16 + 35);  // after the two trailing blanks
  EXPECT_EQ(s.CursorRow(), 13);
  EXPECT_EQ(keys.bells, 1);
  // The cleared screen of the first step comes back, with the whole window.
  EXPECT_EQ(console::screen().RowText(1), std::string(80, ' '));
  EXPECT_EQ(console::screen().WindowBottom(), 25);
  EXPECT_EQ(ScreenDepth(), 0);
}

TEST_F(PrinterReadyTest, AnyOtherKeyGoesOn) {
  keys.Press(KeyEnter);
  EXPECT_TRUE(PrinterErrorPrompt());
  keys.Press('q');
  EXPECT_TRUE(PrinterErrorPrompt());
  keys.PressExtended(ScanF1);
  // Waits behind F1 for the last prompt, which it ends with false.
  keys.Press(KeyEsc);
  EXPECT_TRUE(PrinterErrorPrompt());
  EXPECT_TRUE(keys.KeysLeft());  // the scan code was taken with its key, the Esc was not
  EXPECT_FALSE(PrinterErrorPrompt());
}

}  // namespace
