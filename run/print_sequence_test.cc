// Whole runs with a printer file: the run's output takes the previous
// file's place only when the run printed, and the text is never its own
// printer file.
#include "run/print_sequence.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/keys.h"
#include "platform/screen.h"
#include "sink/printer.h"
#include "tests/run_fixture.h"

namespace {

// Keeps the screen at every wait for a key.
class WaitScreens : public HeadlessBackend {
 public:
  void FetchKeys(std::deque<uint8_t>& queue, int timeout_ms) override {
    if (timeout_ms != 0) screens.push_back(console::screen());
    HeadlessBackend::FetchKeys(queue, timeout_ms);
  }
  // The first row of a kept screen that holds text, and the screen's index.
  std::pair<int, int> Find(const std::string& text) const {
    for (std::size_t i = 0; i < screens.size(); ++i)
      for (int row = 1; row <= Screen::kRows; ++row)
        if (screens[i].RowText(row).find(text) != std::string::npos) return {int(i), row};
    return {-1, -1};
  }
  std::vector<Screen> screens;
};

class PrinterFileRunTest : public RunTestWith<WaitScreens> {
 protected:
  // The printer is the file name in the test's directory, as QUIRETTE_LPT1.
  void PrintInto(const std::string& name) {
    printer::Reset();
    setenv("QUIRETTE_LPT1", name.c_str(), 1);
  }
  std::string Text(int pages) {
    std::string text;
    for (int p = 1; p <= pages; ++p) text += "page " + std::to_string(p) + "\f";
    return text;
  }
};

TEST_F(PrinterFileRunTest, ARunThatPrintsNothingLeavesThePreviousFile) {
  struct Case {
    const char* how;
    std::vector<uint8_t> keys;
    const char* file;
  };
  const Case cases[] = {
      {"Esc on the form", {KeyEsc}, "report.txt"},
      {"a text that is not there", {0, ScanF2, KeyEsc, KeyEsc}, "missing.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    WriteFile("report.txt", Text(3));
    WriteFile("lpt1.pcl", "the last booklet");
    PrintInto("lpt1.pcl");
    for (uint8_t k : c.keys) keys.Press(k);
    EXPECT_EQ(Run({c.file}), 0);
    EXPECT_EQ(ReadFile("lpt1.pcl"), "the last booklet");
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      EXPECT_EQ(entry.path().filename().string().find(".part-"), std::string::npos) << entry.path();
  }
}

TEST_F(PrinterFileRunTest, ARunThatPrintsReplacesTheFile) {
  WriteFile("report.txt", Text(3));
  WriteFile("lpt1.pcl", "the last booklet");
  PrintInto("lpt1.pcl");
  keys.PressExtended(ScanF2);
  // Polled once by the form, then before each line read: after the scan (3
  // lines) and the front (page 1), on the back's left half (page 2).
  keys.PressAfterPolls(6, KeyEsc);
  EXPECT_EQ(Run({"report.txt"}), 0);
  EXPECT_FALSE(keys.KeysLeft());
  const std::string printed = ReadFile("lpt1.pcl");
  EXPECT_EQ(printed.substr(0, 2),
            "\x1b"
            "E");
  EXPECT_NE(printed.find("page 1"), std::string::npos);
  EXPECT_EQ(printed.substr(printed.size() - 2),
            "\x1b"
            "E");  // the reset after Esc
}

TEST_F(PrinterFileRunTest, NoRefeedWaitAndTheCompletionScreenNamesThePrinterFileBelowItsText) {
  WriteFile("report.txt", "page 1\f");
  printer::Reset();
  setenv("QUIRETTE_LPT1", "lpt1.pcl", 1);
  keys.PressExtended(ScanF2);
  keys.Press('n');  // no title page
  keys.Press(' ');  // completion screen
  EXPECT_EQ(Run({"report.txt"}), 0);
  const std::string where =
      "Printer output: " + std::filesystem::canonical(dir_).string() + "/lpt1.pcl";
  // Nothing waits for paper: no re-feed screen, and the back pass follows
  // the front straight away.
  EXPECT_LT(keys.Find("or \"Esc\" to abort.").first, 0);
  EXPECT_LT(keys.Find("the out tray").first, 0);
  const auto done = keys.Find("OK, you're all done.");
  ASSERT_GE(done.first, 0);
  const ::Screen& screen = keys.screens[std::size_t(done.first)];
  std::string rows;
  for (int r = done.second; r <= ::Screen::kRows; ++r) rows += screen.RowText(r).substr(7) + "\n";
  // Below the six lines of how to print it, three empty ones and one more.
  EXPECT_EQ(screen.RowText(done.second + 10).substr(7, where.size()), where) << rows;
  EXPECT_NE(rows.find("QUIRETTE_LPT1='|lp -o raw' quirette REPORT.TXT"), std::string::npos) << rows;
  EXPECT_EQ(rows.find("The file is put in place, whole, when the run ends."), std::string::npos);
  EXPECT_NE(ReadFile("lpt1.pcl").find("page 1"), std::string::npos);
}

TEST_F(PrinterFileRunTest, TheTextAsItsOwnPrinterFileIsRefusedBeforeAnythingIsWritten) {
  const std::string text = Text(3);
  WriteFile("report.txt", text);
  PrintInto("report.txt");
  keys.PressExtended(ScanF2);
  keys.Press(KeyEsc);
  EXPECT_EQ(Run({"REPORT.TXT"}), 0);
  EXPECT_EQ(ReadFile("report.txt"), text);
  EXPECT_GE(keys.Find("The printer output file is the text to print: ").first, 0);
}

// A printer file named in UTF-8 is named in characters on the completion
// screen and in the refusal, as the file field shows names (e acute is cell
// 0x82).
TEST_F(PrinterFileRunTest, ScreensNameAUtf8PrinterFileInCharacters) {
  WriteFile("report.txt", "page 1\f");
  PrintInto("Brochure_\xC3\xA9t\xC3\xA9.pcl");
  keys.PressExtended(ScanF2);
  keys.Press('n');  // no title page
  keys.Press(' ');  // completion screen
  EXPECT_EQ(Run({"report.txt"}), 0);
  const auto done = keys.Find("OK, you're all done.");
  ASSERT_GE(done.first, 0);
  const auto named = [&](std::pair<int, int> at) {
    const ::Screen& screen = keys.screens[std::size_t(at.first)];
    for (int row = at.second; row <= ::Screen::kRows; ++row)
      if (screen.RowText(row).find("/Brochure_\x82t\x82.pcl") != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(named(done));

  keys.screens.clear();
  WriteFile("\xC3\xA9t\xC3\xA9.txt", "page 1\f");
  PrintInto("\xC3\xA9t\xC3\xA9.txt");
  keys.PressExtended(ScanF2);
  keys.Press(KeyEsc);
  EXPECT_EQ(Run({"\xC3\xA9t\xC3\xA9.txt"}), 0);
  EXPECT_GE(keys.Find("The printer output file is the text to print: ").first, 0);
  EXPECT_GE(keys.Find("/\x82t\x82.txt").first, 0);
}

}  // namespace
