#include "run/preview_job.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/program_state.h"
#include "platform/terminal_graphics.h"
#include "print/sheet_order.h"
#include "render/side_picture.h"
#include "tests/run_fixture.h"

namespace {

// The headless console, with the screen kept each time the program waits
// for a key: what the user sees before each press.
class SnapshotBackend : public HeadlessBackend {
 public:
  struct Snapshot {
    std::vector<std::string> rows;  // rows 1 to 25
    Screen::CellBytes cells;
    int col, row;
  };
  void FetchKeys(std::deque<uint8_t>& queue, int timeout_ms) override {
    if (timeout_ms != 0) {
      const Screen& screen = console::screen();
      Snapshot shot{{}, screen.SaveCells(), screen.CursorColumn(), screen.CursorRow()};
      for (int row = 1; row <= 25; ++row) shot.rows.push_back(screen.RowText(row));
      shots.push_back(std::move(shot));
    }
    HeadlessBackend::FetchKeys(queue, timeout_ms);
  }
  std::vector<Snapshot> shots;
};

class PreviewTest : public RunTestWith<SnapshotBackend> {
 protected:
  // A text of pages pages of 66 lines, each line naming its page.
  void WriteText(int pages) {
    std::string text;
    for (int page = 1; page <= pages; ++page)
      for (int line = 1; line <= 66; ++line)
        text += "page " + std::to_string(page) + " line " + std::to_string(line) + "\n";
    WriteFile("ten.txt", text);
  }
  // The program as a fresh process starts it again, with this fixture's
  // console, printer and clock.
  void StartAgain() {
    ResetProgramState();
    SetExitMessageSink([](const std::string&) {});
    console::SetBackend(&keys);
    out.clear();
    CapturePrinter(&out);
    LocalTime t{2026, 3, 5, 9, 5, 0};
    SetFixedTimeForTest(&t);
    keys.pictures.clear();
  }
  // The job of ten.txt printed straight from the form in a fresh run (F2,
  // Enter at the re-feed prompt, a key at the end); the bytes go to out.
  int PrintStraightFromTheForm() {
    StartAgain();
    keys.PressExtended(ScanF2);
    keys.Press(KeyEnter);
    keys.Press(' ');
    return Run({"ten.txt", "Title"});
  }
  int Beeps() const {
    int n = 0;
    for (const auto& t : keys.tones) n += t.hz == 880;
    return n;
  }
  // The top line of each screen the preview showed.
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (const auto& shot : keys.shots) {
      const std::string top = shot.rows[0].substr(0, 20);
      titles.push_back(top.substr(0, top.find_last_not_of(' ') + 1));
    }
    return titles;
  }
};

TEST_F(PreviewTest, CellsDrawTheOuterSheetsFrontAndBackWithTheirPages) {
  WriteText(10);
  keys.PressExtended(ScanPgDn);  // sheet 2 front
  keys.PressExtended(ScanPgDn);  // sheet 3 front
  keys.PressExtended(ScanEnd);   // the cover
  keys.PressExtended(ScanPgUp);  // sheet 1 back, the last back with SERIES II
  keys.Press(KeyEsc);
  EXPECT_EQ(Run({"--preview", "ten.txt", "My", "Booklet"}), 0);
  ASSERT_EQ(keys.shots.size(), 5u);
  const std::vector<std::string> front = {
      "Sheet 1 of 3, front                                              printing order ",
      "\xDA" + std::string(38, '\xC4') + "\xC2" + std::string(38, '\xC4') + "\xBF ",
      "\xB3            Page 12, blank            \xB3                Page 1                \xB3 ",
      "\xB3  12                                  \xB3                                      \xB3 ",
      "\xB3                       This page inte \xB3 page 1 line 1                        \xB3 ",
      "\xB3                                      \xB3 page 1 line 2                        \xB3 ",
  };
  for (std::size_t row = 0; row < front.size(); ++row)
    EXPECT_EQ(keys.shots[0].rows[row], front[row]) << "row " << row + 1;
  EXPECT_EQ(
      keys.shots[0].rows[22],
      "\xB3                                      \xB3 page 1 line 19                       \xB3 ");
  EXPECT_EQ(keys.shots[0].rows[23],
            "\xC0" + std::string(38, '\xC4') + "\xC1" + std::string(38, '\xC4') + "\xD9 ");
  EXPECT_EQ(keys.shots[0].rows[24],
            "PgDn/PgUp next/prev, Home/End first/last, R reading order, F2 print, Esc back   ");
  const std::vector<std::string> back = {
      "Sheet 1 of 3, back                                               printing order ",
      "\xDA" + std::string(38, '\xC4') + "\xC2" + std::string(38, '\xC4') + "\xBF ",
      "\xB3                Page 2                \xB3            Page 11, blank            \xB3 ",
      "\xB3   2                                  \xB3                                      \xB3 ",
      "\xB3 page 2 line 1                        \xB3                       This page inte \xB3 ",
  };
  for (std::size_t row = 0; row < back.size(); ++row)
    EXPECT_EQ(keys.shots[4].rows[row], back[row]) << "row " << row + 1;
  EXPECT_EQ(keys.shots[3].rows[0].substr(0, 6), "Cover ");
  EXPECT_EQ(
      keys.shots[3].rows[2],
      "\xB3        Back of the title page        \xB3              Title page              \xB3 ");
  EXPECT_EQ(keys.shots[3].rows[5], "\xB3" + std::string(38, ' ') + "\xB3" + std::string(13, ' ') +
                                       "\xBA My Booklet \xBA" + std::string(11, ' ') + "\xB3 ");
  // The preview printed nothing; Esc there ended the run, which resets the printer.
  EXPECT_EQ(out,
            "\x1b"
            "E");
}

TEST_F(PreviewTest, KeysStepThroughBothOrdersAndBeepAtTheEnds) {
  WriteText(10);
  for (int i = 0; i < 6; ++i) keys.PressExtended(ScanPgDn);
  keys.PressExtended(ScanPgDn);  // past the cover: refused
  keys.Press('r');               // the cover in reading order
  keys.PressExtended(ScanRight);
  keys.Press(' ');
  keys.PressExtended(ScanEnd);
  keys.PressExtended(ScanPgDn);  // past the last page: refused
  keys.PressExtended(ScanLeft);
  keys.Press('R');  // back to the sheet that carries pages 10 and 11
  keys.PressExtended(ScanHome);
  keys.PressExtended(ScanPgUp);  // before the first side: refused
  keys.Press(KeyEsc);
  EXPECT_EQ(Run({"--preview", "ten.txt", "Title"}), 0);
  const std::vector<std::string> want = {
      "Sheet 1 of 3, front",
      "Sheet 2 of 3, front",
      "Sheet 3 of 3, front",
      "Sheet 3 of 3, back",
      "Sheet 2 of 3, back",
      "Sheet 1 of 3, back",
      "Cover",
      "Cover",
      "Cover",
      "Page 1",
      "Pages 2-3",
      "Page 12",
      "Page 12",
      "Pages 10-11",
      "Sheet 1 of 3, back",
      "Sheet 1 of 3, front",
      "Sheet 1 of 3, front",
  };
  EXPECT_EQ(Titles(), want);
  EXPECT_EQ(Beeps(), 3);
  EXPECT_EQ(keys.shots[8].rows[0].substr(66), "reading order ");
}

TEST_F(PreviewTest, EscGivesBackTheFormCellForCellAndF2ThereConsentsToPrint) {
  WriteText(10);
  keys.PressExtended(ScanDown);  // FILE NAME STAMP current
  keys.PressExtended(ScanF6);
  keys.Press(KeyEsc);  // out of the preview
  keys.PressExtended(ScanF6);
  keys.PressExtended(ScanF2);  // print from the preview
  keys.Press(KeyEnter);        // re-feed prompt
  keys.Press(' ');             // completion screen
  EXPECT_EQ(Run({"ten.txt", "Title"}), 0);
  EXPECT_FALSE(keys.KeysLeft());
  // Waiting in FILE NAME STAMP before F6, the preview, the same form after it.
  ASSERT_GE(keys.shots.size(), 4u);
  EXPECT_EQ(keys.shots[2].rows[0].substr(0, 19), "Sheet 1 of 3, front");
  EXPECT_EQ(keys.shots[3].cells, keys.shots[1].cells);
  EXPECT_EQ(keys.shots[3].col, keys.shots[1].col);
  EXPECT_EQ(keys.shots[3].row, keys.shots[1].row);
  EXPECT_EQ(keys.shots[3].rows[20].substr(9, 68),
            "F5 booklet options: paper size, duplex unit, signatures, F6 preview ");
  const std::string printed = out;

  // The same job printed straight from the form: the same bytes.
  EXPECT_EQ(PrintStraightFromTheForm(), 0);
  EXPECT_FALSE(printed.empty());
  EXPECT_EQ(printed, out);
}

// The preview's job is its own: a text that ends underlined leaves nothing
// for the print after it, whose first page begins as the text does.
TEST_F(PreviewTest, APrintAfterThePreviewIsThePrintWithoutIt) {
  WriteFile("ten.txt", "plain\r\n\\U1 underlined to the end\r\n");
  keys.PressExtended(ScanF6);
  keys.PressExtended(ScanF2);  // print from the preview
  keys.Press(KeyEnter);        // re-feed prompt
  keys.Press(' ');             // completion screen
  EXPECT_EQ(Run({"ten.txt", "Title"}), 0);
  const std::string printed = out;

  EXPECT_EQ(PrintStraightFromTheForm(), 0);
  EXPECT_EQ(printed, out);
}

TEST_F(PreviewTest, SignaturesAndTheDuplexUnitArePreviewedAsTheyPrint) {
  WriteText(10);
  keys.Press(KeyEsc);
  // Signatures of one sheet: the outer sheet carries pages 4, 1, 2 and 3.
  EXPECT_EQ(Run({"--preview", "ten.txt", "/S1"}), 0);
  ASSERT_EQ(keys.shots.size(), 1u);
  EXPECT_EQ(
      keys.shots[0].rows[2],
      "\xB3                Page 4                \xB3                Page 1                \xB3 ");
  // The duplex unit prints each sheet's front and back in one pass.
  StartAgain();
  keys.shots.clear();
  for (int i = 0; i < 5; ++i) keys.PressExtended(ScanPgDn);
  keys.Press(KeyEsc);
  EXPECT_EQ(Run({"--preview", "ten.txt", "/B"}), 0);
  std::vector<std::string> want;
  for (const SideToPrint& side : PassSides(PrintedSides::kBoth, 3, true))
    want.push_back("Sheet " + std::to_string(side.sheet) + " of 3, " +
                   (side.front ? "front" : "back"));
  EXPECT_EQ(Titles(), want);
}

TEST_F(PreviewTest, F2InThePreviewAtStartPrintsWithoutTheForm) {
  WriteText(10);
  keys.PressExtended(ScanF2);
  keys.Press(KeyEnter);  // re-feed prompt
  keys.Press(' ');       // completion screen
  EXPECT_EQ(Run({"--preview", "ten.txt", "/C2", "Title"}), 0);
  EXPECT_FALSE(keys.KeysLeft());
  // The copies reach the printer; each side is ejected once.
  EXPECT_NE(out.find("\x1b&l2X"), std::string::npos);
  EXPECT_NE(out.find("page 10 line 66\r\n"), std::string::npos);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), 6);
}

TEST_F(PreviewTest, ARefusalShowsItsNoticeAndTheFormComesBack) {
  keys.PressExtended(ScanF6);  // no such file
  keys.Press(KeyEsc);          // the notice
  keys.Press(KeyEsc);          // quit the form
  EXPECT_EQ(Run({"MISSING.TXT"}), 0);
  ASSERT_EQ(keys.shots.size(), 3u);
  EXPECT_EQ(keys.shots[1].rows[0].substr(0, 14), "File not found");
  EXPECT_EQ(keys.shots[2].cells, keys.shots[0].cells);
  EXPECT_EQ(out,
            "\x1b"
            "E");
}

// The pictures a kitty or sixel terminal gets: the shape of the side, with
// ink on a half where it has text; none on a terminal drawn in cells.
TEST_F(PreviewTest, PicturesHaveTheSidesShapeAndInkWhereTheTextIs) {
  struct Case {
    const char* paper;
    double ratio;  // width / height of the landscape sheet
  };
  for (const Case& c : {Case{"letter", 11.0 / 8.5}, Case{"a4", 297.0 / 210.0}}) {
    SCOPED_TRACE(c.paper);
    StartAgain();
    setenv("PAPERSIZE", c.paper, 1);
    SetTerminalGraphics(Graphics::kKitty);
    WriteText(10);
    keys.PressExtended(ScanPgDn);  // sheet 2 front: pages 10 and 3
    keys.Press(KeyEsc);
    EXPECT_EQ(Run({"--preview", "ten.txt"}), 0);
    // Two pictures, then the one taken away.
    ASSERT_EQ(keys.pictures.size(), 3u);
    EXPECT_EQ(keys.pictures[2], "");
    const std::string& shown = keys.pictures[1];
    ASSERT_EQ(shown.substr(0, 3), "\x1b_G");
    std::string base64;
    for (std::size_t at = 0; (at = shown.find(';', at)) != std::string::npos;) {
      const std::size_t end = shown.find("\x1b\\", at);
      base64 += shown.substr(at + 1, end - at - 1);
      at = end;
    }
    // The protocol's chunks hold the PNG; the test decodes them on its own.
    std::string png;
    unsigned value = 0;
    int bits = 0;
    for (char ch : base64) {
      const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
      const char* at = ch == '=' ? nullptr : std::strchr(digits, ch);
      if (!at) continue;
      value = value << 6 | unsigned(at - digits);
      if ((bits += 6) >= 8) png += char((value >> (bits -= 8)) & 0xFF);
    }
    const Picture picture = render::PictureFromPng(png);
    ASSERT_FALSE(picture.Empty());
    EXPECT_NEAR(double(picture.width) / picture.height, c.ratio, 0.03);
    long left = 0, right = 0;
    for (int y = 0; y < picture.height; ++y)
      for (int x = 0; x < picture.width; ++x) {
        const uint8_t* p = &picture.rgb[3 * (std::size_t(y) * picture.width + x)];
        if (p[0] + p[1] + p[2] >= 3 * 224) continue;  // paper
        if (x < picture.width * 45 / 100) ++left;
        if (x > picture.width * 55 / 100) ++right;
      }
    EXPECT_GT(left, 1000);
    EXPECT_GT(right, 1000);
  }
  StartAgain();
  keys.Press(KeyEsc);
  EXPECT_EQ(Run({"--preview", "ten.txt"}), 0);
  EXPECT_TRUE(keys.pictures.empty());
}

}  // namespace
