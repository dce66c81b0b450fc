#include "run/run_sequence.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/keys.h"
#include "platform/screen.h"
#include "run/options.h"
#include "tests/capture_sink.h"
#include "tests/run_fixture.h"

namespace {

// pages of 66 numbered lines with LF line ends
std::string Pages(int pages) {
  std::string text;
  for (int p = 1; p <= pages; ++p)
    for (int l = 1; l <= 66; ++l)
      text += "page " + std::to_string(p) + " line " + std::to_string(l) + "\n";
  return text;
}

int Count(const std::string& s, std::string_view what) {
  int n = 0;
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

// Keeps the screen of the last look at the keyboard before the latest wait,
// and can press Esc at the first look after the re-feed prompt's wait (the
// start of the back pass).
class StagedBackend : public HeadlessBackend {
 public:
  void FetchKeys(std::deque<uint8_t>& queue, int timeout_ms) override {
    if (timeout_ms != 0) {
      atLastWait = lastPoll;
      refeedSeen = refeedSeen || console::screen().RowText(1).find("Now wait") != std::string::npos;
    } else {
      lastPoll = console::screen();
      if (escInBackPass && refeedSeen) {
        escInBackPass = false;
        queue.push_back(KeyEsc);
        return;
      }
    }
    HeadlessBackend::FetchKeys(queue, timeout_ms);
  }
  bool escInBackPass = false;
  bool refeedSeen = false;
  Screen lastPoll, atLastWait;
};

using RunSequenceTest = RunTestWith<StagedBackend>;

const std::string kHeader =
    "\x1b"
    "E\x1b&l1O\x1b&l0L\x1b&l";

TEST_F(RunSequenceTest, WholeJobPrintsFrontsBacksAndResets) {
  WriteFile("report.txt", Pages(6));
  keys.PressExtended(ScanF2);
  keys.Press(KeyEnter);  // re-feed prompt
  keys.Press('n');       // no title page
  keys.Press(' ');       // completion screen
  EXPECT_EQ(Run({"REPORT.TXT", "/C2"}), 0);
  EXPECT_FALSE(keys.KeysLeft());
  EXPECT_EQ(out.substr(0, kHeader.size() + 2), kHeader + "2X");
  // Two sheets, two sides each, one form feed a side; the reset at the end.
  EXPECT_EQ(Count(out, "\f"), 4);
  EXPECT_EQ(out.substr(out.size() - 2),
            "\x1b"
            "E");
  EXPECT_EQ(Count(out, "page 6 line 66\r\n"), 1);
  EXPECT_EQ(Count(out, "page 1 line 1\r\n"), 1);
}

TEST_F(RunSequenceTest, EscOnTheJobFormResetsAReadyPrinterOnly) {
  keys.Press(KeyEsc);
  EXPECT_EQ(Run({"report.txt"}), 0);
  EXPECT_EQ(out,
            "\x1b"
            "E");

  out.clear();
  SetCapturedStatus(0x10);  // busy
  keys.Press(KeyEsc);
  EXPECT_EQ(Run({"report.txt"}), 0);
  EXPECT_EQ(out, "");
}

TEST_F(RunSequenceTest, MissingFileWaitsForEscThenGoesBackToTheForm) {
  keys.PressExtended(ScanF2);
  keys.Press('x');  // ignored
  keys.Press(KeyEnter);
  keys.Press(KeyEsc);  // back to the form
  keys.Press(KeyEsc);  // quit there
  EXPECT_EQ(Run({"nothere.txt"}), 0);
  EXPECT_FALSE(keys.KeysLeft());
  // Nothing but the reset of a job quit from the form.
  EXPECT_EQ(out,
            "\x1b"
            "E");
}

TEST_F(RunSequenceTest, FileNotFoundNoticeNamesTheFileAndTheReason) {
  ASSERT_EQ(mkdir("notes", 0755), 0);
  ASSERT_EQ(mkfifo("pipe", 0644), 0);
  unsetenv("QUIRETTE_DRIVE_D");
  struct Case {
    std::string file;
    std::string reason;
  };
  const Case cases[] = {
      {"story.txt", "STORY.TXT: No such file or directory"},
      {"notes", "NOTES: is a directory"},
      {"", "the file field is empty"},
      {"pipe", "PIPE: is not a regular file"},
      // A UTF-8 name shows as its characters (code page 437 cells).
      {"r\xc3\xa9sum\xc3\xa9.txt", "R\x82SUM\x82.TXT: No such file or directory"},
      {"missing/story.txt", "MISSING/STORY.TXT: No such file or directory"},
      {"D:\\STORY.TXT", "D:\\STORY.TXT: drive D: stands for no directory (set QUIRETTE_DRIVE_D)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ResetExitState();
    console::Reset();
    InitScreenStack();
    keys.bells = 0;
    keys.PressExtended(ScanF2);
    // The script ends at the wait, so the screen is the notice itself.
    EXPECT_THROW(Run({c.file}), KeyScriptExhausted);
    EXPECT_EQ(Screen(1), "File not found" + std::string(66, ' '));
    EXPECT_EQ(Screen(2).substr(0, c.reason.size() + 1), c.reason + " ");
    EXPECT_EQ(Screen(3).substr(0, 20), "Use ESC to continue ");
    EXPECT_GE(keys.bells, 1);
    EXPECT_EQ(out, "");
  }
}

TEST_F(RunSequenceTest, EscAfterFileNotFoundKeepsEveryValueOfTheForm) {
  WriteFile("report.txt", Pages(1));
  keys.PressExtended(ScanF2);
  keys.Press(KeyEsc);
  EXPECT_THROW(Run({"repotr.txt", "/c2", "/d", "My", "Title"}), KeyScriptExhausted);
  // The form as it was, the copies echo above it, the file field current.
  EXPECT_EQ(Screen(1).substr(34, 8), "2 Copies");
  EXPECT_EQ(Screen(6).substr(16, 27), "FILE TO PRINT: REPOTR.TXT  ");
  EXPECT_EQ(Screen(10).substr(19, 13), "DATE STAMP: Y");
  EXPECT_EQ(Screen(16).substr(24, 17), "TITLE: My Title  ");
  EXPECT_EQ(console::WhereY(), 6);
  EXPECT_EQ(console::WhereX(), 32);

  // Put the name right and print.
  ResetExitState();
  console::Reset();
  InitScreenStack();
  keys.PressExtended(ScanF2);
  keys.Press(KeyEsc);
  keys.Press(25);  // Ctrl-Y clears the field from the cursor
  for (char ch : std::string("report.txt")) keys.Press(static_cast<uint8_t>(ch));
  keys.PressExtended(ScanF2);
  keys.Press(KeyEnter);  // re-feed prompt; the title needs no question
  keys.Press(' ');       // completion screen
  EXPECT_EQ(Run({"repotr.txt", "/c2", "/d", "My", "Title"}), 0);
  EXPECT_FALSE(keys.KeysLeft());
  EXPECT_EQ(out.substr(0, kHeader.size() + 2), kHeader + "2X");
  EXPECT_NE(out.find("March 5, 2026     0905"), std::string::npos);
  EXPECT_EQ(Count(out, "page 1 line 1\r\n"), 1);
  EXPECT_NE(out.find("My Title"), std::string::npos);  // the title sheet
}

TEST_F(RunSequenceTest, PageLengthOfTwoLinesIsRefusedBeforeTheScan) {
  WriteFile("report.txt", Pages(1));
  // Line 7 of the settings: 0.3 lines per inch gives 2 lines a page.
  WriteFile("quirette.cfg",
            "0\r\n0\r\n17\r\n10\r\n0\r\n0\r\n0.3\r\n70\r\nY\r\n\\\r\nC:\\FONTS\\*.??L\r\n");
  keys.PressExtended(ScanF2);
  EXPECT_THROW(Run({"report.txt"}), KeyScriptExhausted);
  EXPECT_EQ(Screen(1).substr(0, 37), "Lines per page too small to print: 2 ");
  EXPECT_EQ(out, "");
}

TEST_F(RunSequenceTest, APageLengthTheGeometryFileCausesNamesTheFileAndTheValue) {
  struct Case {
    const char* geometry;  // A4.Dat
    const char* lpi;       // line 7 of quirette.cfg
    const char* first;
    const char* hint;
  };
  const Case cases[] = {
      {"3800 7344\r\n5 85\r\n91 171\r\n-7.4\r\n", "9.2", "Lines per page too small to print: -68",
       "The text height on line 4 of A4.Dat is -7.4: set it in inches, e.g. 7.4."},
      {"3800 7344\r\n5 85\r\n91 171\r\n0\r\n", "9.2", "Lines per page too small to print: 0",
       "The text height on line 4 of A4.Dat is 0.0: set it in inches, e.g. 7.4."},
      // Lines missing read as 0.
      {"3800 7344\r\n5 85\r\n", "9.2", "Lines per page too small to print: 0",
       "The text height on line 4 of A4.Dat is 0.0: set it in inches, e.g. 7.4."},
      // A height of an inch or more: the line spacing is what is too coarse.
      {"3800 7344\r\n5 85\r\n91 171\r\n1.5\r\n", "0.9", "Lines per page too small to print: 1",
       "Set LINES PER INCH higher on the font options screen (F3)."},
  };
  auto trimmed = [](std::string row) { return row.erase(row.find_last_not_of(' ') + 1); };
  for (const Case& c : cases) {
    console::Reset();
    InitScreenStack();
    WriteFile("report.txt", Pages(1));
    WriteFile("A4.Dat", c.geometry);
    WriteFile("quirette.cfg", std::string("0\r\n0\r\n17\r\n10\r\n0\r\n0\r\n") + c.lpi +
                                  "\r\n70\r\nY\r\n\\\r\nC:\\FONTS\\*.??L\r\n");
    keys.PressExtended(ScanF2);
    EXPECT_THROW(Run({"report.txt"}), KeyScriptExhausted);
    EXPECT_EQ(trimmed(Screen(1)), c.first) << c.geometry;
    EXPECT_EQ(trimmed(Screen(2)), c.hint) << c.geometry;
    EXPECT_EQ(out, "");
  }
}

// Runs a change on the text while the re-feed prompt waits for Enter.
class RefeedBackend : public HeadlessBackend {
 public:
  void FetchKeys(std::deque<uint8_t>& queue, int timeout_ms) override {
    if (timeout_ms != 0 && change &&
        console::screen().RowText(1).find("Now wait") != std::string::npos) {
      change();
      change = nullptr;
    }
    HeadlessBackend::FetchKeys(queue, timeout_ms);
  }
  std::function<void()> change;
};

class TextChangeTest : public RunTestWith<RefeedBackend> {
 protected:
  const std::string text = Pages(6);  // two sheets
  std::string Path() const { return (dir_ / "report.txt").string(); }

  // Prints the text with change made at the re-feed prompt; changed: the
  // change makes it another text.
  void PrintWithChange(std::function<void()> change, bool changed, bool alreadyWritten = false) {
    if (!alreadyWritten) WriteFile("report.txt", text);
    keys.change = std::move(change);
    keys.PressExtended(ScanF2);
    keys.Press(KeyEnter);  // re-feed prompt
    if (changed) {
      keys.Press(KeyEsc);  // the notice
    } else {
      keys.Press('n');  // no title page
      keys.Press(' ');  // completion screen
    }
    std::string notice;
    console::SetBeforeWaitHook([&] { notice = Screen(1) + Screen(2); });
    EXPECT_EQ(Run({"report.txt"}), changed ? kExitTextChanged : 0);
    console::SetBeforeWaitHook(nullptr);
    EXPECT_FALSE(keys.KeysLeft());
    if (changed) {
      // The fronts only, and nothing of the new text.
      EXPECT_EQ(Count(out, "\f"), 2);
      EXPECT_EQ(out.find("ZZZ"), std::string::npos);
      EXPECT_EQ(Count(out, "page 2 line 1\r"), 0);
      const std::string first =
          "The text changed after its pages were counted and must be printed again.";
      EXPECT_EQ(notice.substr(0, first.size() + 1), first + " ");
      EXPECT_EQ(notice.substr(80, 31), "Nothing more of it was printed.");
    } else {
      EXPECT_EQ(Count(out, "\f"), 4);
      for (int page = 1; page <= 6; ++page)
        EXPECT_EQ(Count(out, "page " + std::to_string(page) + " line 66"), 1) << page;
    }
  }
};

TEST_F(TextChangeTest, AnEmptiedTextStopsTheBackPass) {
  PrintWithChange([&] { std::filesystem::resize_file(Path(), 0); }, true);
}

TEST_F(TextChangeTest, ATextCutShortStopsTheBackPass) {
  PrintWithChange([&] { std::filesystem::resize_file(Path(), 5000); }, true);
}

TEST_F(TextChangeTest, ATextRewrittenInPlaceToTheSameSizeStopsTheBackPass) {
  PrintWithChange(
      [&] {
        std::fstream(Path(), std::ios::in | std::ios::out | std::ios::binary)
            << std::string(text.size(), 'Z');
      },
      true);
}

// A text written long before the job is not read again for its digest: its
// time, which every write moves on, tells the rewrite.
TEST_F(TextChangeTest, AnOldTextRewrittenInPlaceToTheSameSizeStopsTheBackPass) {
  WriteFile("report.txt", text);
  const auto hourAgo = std::filesystem::last_write_time(Path()) - std::chrono::hours(1);
  std::filesystem::last_write_time(Path(), hourAgo);
  PrintWithChange(
      [&] {
        std::fstream(Path(), std::ios::in | std::ios::out | std::ios::binary)
            << std::string(text.size(), 'Z');
      },
      true, /*alreadyWritten=*/true);
}

// The same open file under another name, or under none, is still the text.
TEST_F(TextChangeTest, ARenamedTextStillPrintsWhole) {
  PrintWithChange([&] { std::filesystem::rename(Path(), dir_ / "moved.txt"); }, false);
}

TEST_F(TextChangeTest, ADeletedTextStillPrintsWhole) {
  PrintWithChange([&] { std::filesystem::remove(Path()); }, false);
}

TEST_F(RunSequenceTest, TooManyPagesPrintsNothing) {
  WriteFile("big.txt", Pages(600));
  keys.PressExtended(ScanF2);
  keys.Press(KeyEsc);
  EXPECT_EQ(Run({"big.txt"}), 0);
  EXPECT_EQ(out, "");
}

TEST_F(RunSequenceTest, TooManyPagesNotice) {
  WriteFile("big.txt", Pages(600));
  keys.PressExtended(ScanF2);
  EXPECT_THROW(Run({"big.txt"}), KeyScriptExhausted);
  EXPECT_NE(Screen(1).find("more than 599 pages"), std::string::npos);
  EXPECT_NE(Screen(2).find("Nothing was printed."), std::string::npos);
}

TEST_F(RunSequenceTest, EscAtTheRefeedPromptStopsAfterTheFronts) {
  WriteFile("report.txt", Pages(5));
  keys.PressExtended(ScanF2);
  keys.Press('q');  // ignored
  keys.Press(KeyEsc);
  EXPECT_EQ(Run({"report.txt"}), 0);
  EXPECT_FALSE(keys.KeysLeft());
  EXPECT_EQ(Count(out, "\f"), 2);  // the two front sides
  EXPECT_EQ(out.substr(out.size() - 2),
            "\x1b"
            "E");
  EXPECT_EQ(Count(out, "page 2 line 1\r\n"), 0);  // a back page
}

TEST_F(RunSequenceTest, ScanAndPrintMessages) {
  WriteFile("report.txt", Pages(5));
  keys.PressExtended(ScanF2);
  // Stop at the re-feed wait and read what the run wrote before it.
  EXPECT_THROW(Run({"report.txt"}), KeyScriptExhausted);
  EXPECT_EQ(Screen(1).substr(7, 58), "Now wait until the printer finishes.  It will have printed");
}

TEST_F(RunSequenceTest, ScanAndPrintScreenCountsTheSheets) {
  struct Case {
    int pages;
    std::string sheets, lastPrinted;  // front pass: 4, 1 / 8, 1, 6, 3
  };
  for (const Case& c : std::vector<Case>{{4, "is 1 sheet.", "1"}, {5, "are 2 sheets.", "3"}}) {
    SCOPED_TRACE(c.pages);
    ResetExitState();
    WriteFile("report.txt", Pages(c.pages));
    keys.PressExtended(ScanF2);
    EXPECT_THROW(Run({"report.txt"}), KeyScriptExhausted);
    const ::Screen& shown = keys.atLastWait;  // the front pass, at its end
    std::vector<std::string> rows;
    for (int row = 1; row <= 9; ++row) {
      std::string text = shown.RowText(row);
      EXPECT_EQ(text.substr(0, 7), std::string(7, ' '));  // the window starts at column 8
      text = text.substr(7);
      rows.push_back(text.substr(0, text.find_last_not_of(' ') + 1));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"Enter \"Esc\" to abort at any time.", "",
                                              "Finding page start points",
                                              "Checking Page:   " + std::to_string(c.pages), "",
                                              "Beginning print.  There " + c.sheets, "",
                                              "Printing Page:   " + c.lastPrinted, ""}));
  }
}

TEST_F(RunSequenceTest, EscInTheBackPassSkipsTheTitleAndTheCompletionScreen) {
  WriteFile("report.txt", Pages(5));
  keys.PressExtended(ScanF2);
  keys.Press(KeyEnter);  // re-feed prompt; nothing more is asked
  keys.escInBackPass = true;
  EXPECT_EQ(Run({"report.txt"}), 0);
  EXPECT_FALSE(keys.KeysLeft());
  EXPECT_EQ(Count(out, "\f"), 2);  // the fronts; the first back is not ejected
  EXPECT_EQ(out.find("Prepared by"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 2),
            "\x1b"
            "E");
}

TEST_F(RunSequenceTest, TitleFromTheCommandLineIsPrintedWithoutAQuestion) {
  WriteFile("report.txt", Pages(1));
  keys.PressExtended(ScanF2);
  keys.Press(KeyEnter);
  keys.Press(' ');
  EXPECT_EQ(Run({"report.txt", "Annual", "Report"}), 0);
  EXPECT_FALSE(keys.KeysLeft());
  EXPECT_NE(out.find(std::string("\xba Annual Report \xba")), std::string::npos);
  EXPECT_NE(out.find("Prepared by QUIRETTE -- March 5, 2026     0905"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(RunSequenceTest, ReplacedCharactersAreCountedOnTheScreenBeforePrinting) {
  struct Case {
    std::string text, note;
  };
  const Case cases[] = {
      {"\xE2\x80\x9C"
       "caf\xC3\xA9\xE2\x80\x9D\r\n",
       "2 characters print as a close form or ?"},
      {"5 \xE2\x82\xAC\r\n", "1 character prints as a close form or ?"},
      {"caf\xC3\xA9\r\n", ""},  // every character in PC-8: no line
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ResetExitState();
    WriteFile("report.txt", c.text);
    keys.PressExtended(ScanF2);
    EXPECT_THROW(Run({"report.txt"}), KeyScriptExhausted);
    const ::Screen& shown = keys.atLastWait;
    std::string expected = c.note.empty() ? "Beginning print.  There is 1 sheet." : c.note;
    EXPECT_EQ(shown.RowText(6).substr(7, expected.size()), expected);
    if (!c.note.empty()) {
      EXPECT_EQ(shown.RowText(7).substr(7, 35), "Beginning print.  There is 1 sheet.");
    }
  }

  // The completion screen gives the same count: both passes read the text again.
  ResetExitState();
  WriteFile("report.txt", "\xCE\xB3\f\xCE\xB3\f\xCE\xB3\r\n");  // gamma on three pages
  keys.PressExtended(ScanF2);
  keys.Press(KeyEnter);  // re-feed prompt
  keys.Press('n');       // no title page
  EXPECT_THROW(Run({"report.txt"}), KeyScriptExhausted);
  bool shown = false;
  for (int row = 1; row <= 25; ++row) {
    const std::string text = Screen(row);
    EXPECT_EQ(text.find("6 characters"), std::string::npos) << text;
    shown = shown || text.find("3 characters print as a close form or ?") != std::string::npos;
  }
  EXPECT_TRUE(shown);
}

}  // namespace

namespace {

// A fresh run after the last one, in the same test.
void StartAgain() {
  ResetExitState();
  Choices() = RunChoices{};
  console::Reset();
  InitScreenStack();
}

TEST_F(RunSequenceTest, AFileThatIsNoTextGetsANoticeEscBackToTheFormYPrintsIt) {
  WriteFile("story.pdf", "%PDF-1.4\n" + Pages(1));
  keys.PressExtended(ScanF2);
  EXPECT_THROW(Run({"story.pdf"}), KeyScriptExhausted);
  EXPECT_EQ(Screen(1).substr(0, 55), "STORY.PDF is a PDF file, not a text: nothing printed   ");
  EXPECT_EQ(Screen(2).substr(0, 58), "Press Y to print it anyway, or ESC to go back to the form ");
  EXPECT_EQ(out, "");

  // Esc: the form as it was; other keys at the notice are ignored.
  StartAgain();
  keys.PressExtended(ScanF2);
  keys.Press('n');
  keys.Press(KeyEsc);
  EXPECT_THROW(Run({"story.pdf", "/c2"}), KeyScriptExhausted);
  EXPECT_EQ(Screen(6).substr(16, 27), "FILE TO PRINT: STORY.PDF   ");
  EXPECT_EQ(Screen(1).substr(34, 8), "2 Copies");
  EXPECT_EQ(out, "");

  // Y prints it as a text.
  StartAgain();
  keys.PressExtended(ScanF2);
  keys.Press('y');
  keys.Press(KeyEnter);  // re-feed prompt
  keys.Press('n');       // no title page
  keys.Press(' ');       // completion screen
  EXPECT_EQ(Run({"story.pdf"}), 0);
  EXPECT_FALSE(keys.KeysLeft());
  EXPECT_NE(out.find("%PDF-1.4"), std::string::npos);
}

TEST_F(RunSequenceTest, ForceLeavesOutTheNoticeAndATextNeedsNone) {
  WriteFile("story.bin", std::string("ab\0cd\n", 6) + Pages(1));
  WriteFile("dos.txt", "\xC9\xCD\xBB caf\x82\r\n" + Pages(1));
  const std::vector<std::string> runs[] = {{"story.bin", "--force"}, {"dos.txt"}};
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(args[0]);
    StartAgain();
    out.clear();
    CapturePrinter(&out);
    keys.PressExtended(ScanF2);
    keys.Press(KeyEnter);
    keys.Press('n');
    keys.Press(' ');
    EXPECT_EQ(Run(args), 0);
    EXPECT_FALSE(keys.KeysLeft());
    EXPECT_NE(out.find("page 1 line 66"), std::string::npos);
  }
}

}  // namespace

namespace {

// Presses Esc once the screen says the run waits for the print command.
class EscAtTheCommandWait : public HeadlessBackend {
 public:
  void FetchKeys(std::deque<uint8_t>& queue, int timeout_ms) override {
    bool told = false;
    for (int row = 1; row <= 25; ++row)
      told = told || console::screen().RowText(row).find("Waiting for the print command") !=
                         std::string::npos;
    if (!pressed && told) {
      pressed = true;
      queue.push_back(KeyEsc);
      return;
    }
    HeadlessBackend::FetchKeys(queue, timeout_ms);
  }
  bool pressed = false;
};

using StoppedCommandTest = RunTestWith<EscAtTheCommandWait>;

// Esc while a print command holds the job ends the run as an Esc in a pass
// does, and the exit code tells that the job was stopped.
TEST_F(StoppedCommandTest, EscAtTheWaitForAPrintCommandEndsTheRunWithTheStoppedCode) {
  WriteFile("report.txt", Pages(1));
  printer::Reset();
  const std::string printed = (dir_ / "printed").string();
  setenv("QUIRETTE_LPT1", ("|cat > /dev/null; sleep 20; touch '" + printed + "'").c_str(), 1);
  keys.PressExtended(ScanF2);
  EXPECT_EQ(Run({"report.txt"}), kExitJobStopped);
  EXPECT_TRUE(keys.pressed);
  EXPECT_FALSE(keys.KeysLeft());
  EXPECT_EQ(Screen(1), std::string(80, ' '));  // cleared, as after an Esc in a pass
  unsetenv("QUIRETTE_LPT1");
}

}  // namespace
