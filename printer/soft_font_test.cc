#include "printer/soft_font.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/picker_fixture.h"
#include "ui/cursor_shape.h"
#include "tests/capture_sink.h"
#include "platform/keys.h"

namespace {

const std::string kB("bb\x1b\0\x1a\xff", 6);  // font bytes pass unchanged, NUL and all
const std::string kC = "c\r\nc";

class SoftFontTest : public PickerFixture {
 protected:
  void SetUp() override {
    PickerFixture::SetUp();
    ::setenv("QUIRETTE_DRIVE_X", dir.path().c_str(), 1);
    dir.File("C.R1L", kC);
    dir.File("A.R1L", "AAA");
    dir.File("B.R1L", kB);
  }
};

TEST_F(SoftFontTest, MarkedFontsGoUnderTheirListPositionsNotTheMarkingOrder) {
  console::Write("font options");
  Screen before = console::screen();
  keys.Press('n');
  keys.PressExtended(ScanDown);
  keys.PressExtended(ScanDown);
  keys.Press(' ');  // C first
  keys.PressExtended(ScanUp);
  keys.Press(' ');  // then B
  keys.Press(KeyEnter);
  LoadSoftFonts("X:\\*.R1L", paper::Size::kLetter);

  EXPECT_EQ(out, "\x1b*c2D" + kB + "\x1b*c5F" + "\x1b*c3D" + kC + "\x1b*c5F" +
                     "\x1b"
                     "E");

  // The wait after the Up key: C marked in yellow, B highlighted unmarked.
  const Screen& list = keys.waits.at(5).screen;
  EXPECT_EQ(list.Text(9, 2, 45), "A.R1L          B.R1L          C.R1L*         ");
  EXPECT_EQ(list.At(39, 2).attr, 0x0E);
  EXPECT_EQ(list.At(24, 2).attr, 0x70);
  EXPECT_EQ(list.At(8, 3).ch, 212);
  EXPECT_EQ(list.RowText(25), std::string(15, ' ') +
                                  "<space> to select, <enter> to load, <esc> to exit" +
                                  std::string(16, ' '));
  EXPECT_EQ(keys.waits.at(5).cursor_shape, 0x2000);
  // The wait before Enter: B marked and highlighted.
  const Screen& marked = keys.waits.at(6).screen;
  EXPECT_EQ(marked.Text(24, 2, 6), "B.R1L*");
  EXPECT_EQ(marked.At(24, 2).attr, 0x60);

  // The keyboard is looked at before each file's block: by then the lines so far stand.
  ASSERT_EQ(keys.polls.size(), 2u);
  EXPECT_EQ(keys.polls[1].RowText(1).substr(0, 40), "Loading X:\\B.R1L 6 bytes transfered.    ");
  EXPECT_EQ(keys.polls[1].RowText(2).substr(0, 20), "Loading X:\\C.R1L    ");

  EXPECT_EQ(console::screen().SaveCells(), before.SaveCells());
  EXPECT_EQ(ScreenDepth(), 0);
  EXPECT_EQ(console::CursorShape(), SavedCursorShape());
}

TEST_F(SoftFontTest, NothingIsSentUnlessMarksSurviveToEnter) {
  struct Case {
    std::vector<uint8_t> keys;
    const char* mask = "X:\\*.R1L";
  } cases[] = {
      {{' ', ' ', KeyEnter}},  // marked twice: unmarked
      {{' ', KeyEsc}},         // Esc drops every mark
      {{0, 32, KeyEnter}},     // Alt-D: its scan code is a space's code, yet no mark
      {{KeyEnter}},
      {{}, "X:\\*.SFP"},  // no match: the error box, no list
      {{}, "X:\\FONTS\\*.R1L"},
  };
  for (const Case& c : cases) {
    keys.Press('n');
    for (uint8_t k : c.keys) keys.Press(k);
    LoadSoftFonts(c.mask, paper::Size::kLetter);
    EXPECT_EQ(out, "");
    EXPECT_FALSE(keys.KeysLeft());
    EXPECT_EQ(ScreenDepth(), 0);
  }
}

TEST_F(SoftFontTest, TheDeleteQuestion) {
  struct Case {
    uint8_t key;
    std::string sent;
    bool deleted_note;
  } cases[] = {
      {'Y', "\x1b*c0F", true}, {'y', "\x1b*c0F", true}, {'n', "", false}, {KeyEnter, "", false}};
  for (const Case& c : cases) {
    out.clear();
    keys.waits.clear();
    keys.delays.clear();
    keys.Press(c.key);
    keys.Press(KeyEsc);  // leaves the list
    LoadSoftFonts("X:\\*.R1L", paper::Size::kLetter);
    EXPECT_EQ(out, c.sent) << c.key;
    const Screen& asked = keys.waits.at(0).screen;
    EXPECT_EQ(asked.RowText(1).substr(0, 33), "Delete previously loaded fonts?  ");
    EXPECT_EQ(keys.waits.at(1).screen.Text(1, 2, 13) == "Fonts deleted", c.deleted_note);
    EXPECT_EQ(keys.delays, c.deleted_note ? std::vector<int>{1000} : std::vector<int>{});
  }
}

TEST_F(SoftFontTest, EscAtTheDeleteQuestionLeavesAtOnce) {
  keys.Press(KeyEsc);
  LoadSoftFonts("X:\\*.R1L", paper::Size::kLetter);  // a list would wait for a key the script lacks
  EXPECT_EQ(out, "");
  EXPECT_EQ(keys.waits.size(), 1u);
  EXPECT_EQ(ScreenDepth(), 0);
}

TEST_F(SoftFontTest, EmptyFileFromTheCurrentDirectory) {
  dir.File("E.R1L", "");
  auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  keys.Press('n');
  keys.PressExtended(ScanRight);  // one row: Right goes to the next entry
  keys.PressExtended(ScanRight);
  keys.PressExtended(ScanRight);
  keys.Press(' ');
  keys.Press(KeyEnter);
  keys.PressAfterPolls(2, 'z');  // seen after the empty file: a key that is dropped
  LoadSoftFonts("*.R1L", paper::Size::kLetter);
  std::filesystem::current_path(old);
  EXPECT_EQ(out,
            "\x1b*c4D\x1b*c5F\x1b"
            "E");
  EXPECT_EQ(keys.polls.size(), 1u);
}

TEST_F(SoftFontTest, PrinterNotReadyAndEscSendsNothing) {
  SetCapturedStatus(0x10);
  console::Write("font options");
  Screen before = console::screen();
  keys.Press(KeyEsc);
  LoadSoftFonts("X:\\*.R1L", paper::Size::kLetter);
  EXPECT_EQ(out, "");
  EXPECT_NE(keys.waits.at(0).screen.RowText(8).find("Your printer is not ready."),
            std::string::npos);
  EXPECT_EQ(console::screen().SaveCells(), before.SaveCells());
  EXPECT_EQ(ScreenDepth(), 0);
}

TEST_F(SoftFontTest, EscStopsTheDownloadBeforeTheNextBlock) {
  std::string big(40000, 'F');
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>('a' + i % 26);
  dir.File("A.R1L", big);
  keys.Press('n');
  keys.Press(' ');
  keys.PressExtended(ScanDown);
  keys.Press(' ');
  keys.Press(KeyEnter);
  keys.PressAfterPolls(2, KeyEsc);
  LoadSoftFonts("X:\\*.R1L", paper::Size::kLetter);
  // No byte count, no make-permanent, no reset, and B is never started.
  EXPECT_EQ(out, "\x1b*c1D" + big.substr(0, 32767));
  EXPECT_EQ(keys.polls.size(), 2u);
  EXPECT_EQ(ScreenDepth(), 0);
}

TEST_F(SoftFontTest, AFileOfWholeBlocksIsFinishedWhateverKeyWaits) {
  const std::string block(32767, 'F');
  dir.File("A.R1L", block);
  keys.Press('n');
  keys.Press(' ');
  keys.Press(KeyEnter);
  keys.PressAfterPolls(2, KeyEsc);  // seen only by a look after the last block
  LoadSoftFonts("X:\\*.R1L", paper::Size::kLetter);
  EXPECT_EQ(out, "\x1b*c1D" + block +
                     "\x1b*c5F\x1b"
                     "E");
  EXPECT_EQ(keys.polls.size(), 1u);
}

TEST_F(SoftFontTest, OnlyArrowsActAmongExtendedKeys) {
  keys.Press('n');
  keys.PressExtended(ScanAltD);  // 0, 32: not a space
  keys.Press(KeyEnter);
  LoadSoftFonts("X:\\*.R1L", paper::Size::kLetter);
  EXPECT_EQ(out, "");
}

TEST_F(SoftFontTest, ABusyPrinterAsksAfterAThousandReads) {
  SetCapturedStatus(0x10);
  keys.Press('x');  // go on at the printer error box
  keys.Press('n');
  keys.Press(' ');
  keys.Press(KeyEnter);
  keys.Press('k');  // still busy: asked again
  keys.Press(KeyEsc);
  LoadSoftFonts("X:\\*.R1L", paper::Size::kLetter);
  EXPECT_EQ(out, "\x1b*c1D");  // busy at Esc: no reset either
  const Screen& asked = keys.waits.back().screen;
  EXPECT_EQ(asked.RowText(1).substr(0, 20), "Loading X:\\A.R1L    ");
  EXPECT_EQ(asked.RowText(2).substr(0, 37), "Printer error--Hit any key when ready");
  EXPECT_EQ(asked.RowText(3).substr(0, 18), "Esc key will abort");
  EXPECT_EQ(asked.RowText(5).substr(0, 37), "Printer error--Hit any key when ready");
  EXPECT_FALSE(keys.KeysLeft());
  EXPECT_EQ(ScreenDepth(), 0);
}

}  // namespace

namespace {

TEST_F(SoftFontTest, AUtf8FontNameIsListedAndLoadedAsCharacters) {
  dir.File("\xC3\x89T\xC3\x89.R1L", "E");  // "ETE" with two E acutes
  keys.Press('n');
  for (int i = 0; i < 3; ++i) keys.PressExtended(ScanRight);  // to the fourth name
  keys.Press(' ');
  keys.Press(KeyEnter);
  LoadSoftFonts("X:\\*.R1L", paper::Size::kLetter);
  EXPECT_EQ(out, "\x1b*c4DE\x1b*c5F\x1b" "E");
  EXPECT_EQ(keys.waits.at(5).screen.Text(54, 2, 8), "\x90T\x90.R1L*");  // marked
  EXPECT_EQ(keys.polls.back().RowText(1).substr(0, 19), "Loading X:\\\x90T\x90.R1L ");
}

}  // namespace
