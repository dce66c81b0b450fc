#include "run/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/args.h"
#include "platform/console.h"
#include "platform/headless_backend.h"
#include "settings/settings.h"
#include "tests/program_test.h"

namespace {

class CommandLineTest : public ProgramTest {};

struct Expected {
  Expected(std::string file = "", std::string title = "", std::string fileStamp = "N",
           std::string dateStamp = "N", std::string numberPages = "Y", std::string holePunch = "Y",
           std::string copies = "1", std::string echo = "")
      : file(file),
        title(title),
        fileStamp(fileStamp),
        dateStamp(dateStamp),
        numberPages(numberPages),
        holePunch(holePunch),
        copies(copies),
        echo(echo) {}
  std::string file, title;
  std::string fileStamp, dateStamp, numberPages, holePunch;
  std::string copies;
  std::string echo;  // row 1 from column 35, blank when nothing was shown
};

struct Case {
  std::vector<std::string> args;
  Expected want;
};

// The settings the command line gives over the defaults.
Settings Parse(const std::vector<std::string>& args) {
  Settings settings = DefaultSettings();
  console::Reset();
  SetArgs(args);
  ClearJobTexts(settings.job);
  ParseCommandLine(settings);
  return settings;
}

TEST_F(CommandLineTest, FillsTheJobTexts) {
  const std::string long80(80, 'x');
  const Case cases[] = {
      {{}, {}},
      {{"report.txt", "My", "Annual", "Report"}, {"report.txt", "My Annual Report"}},
      {{"report.txt", "/c2", "/fd"}, {"report.txt", "", "Y", "Y", "Y", "Y", "2", "2 Copies"}},
      {{"report.txt", "/C12F"}, {"report.txt", "", "Y", "N", "Y", "Y", "12", "12 Copies"}},
      {{"report.txt", "/CF"}, {"report.txt", "", "Y", "N", "Y", "Y", "1"}},
      {{"report.txt", "/C"}, {"report.txt"}},
      {{"/C2", "report.txt"}, {"/C2", "report.txt"}},
      {{"report.txt", "/PW"}, {"report.txt", "", "N", "N", "N", "N"}},
      {{"report.txt", "/pwxyz"}, {"report.txt", "", "N", "N", "N", "N"}},
      {{"a.txt", "First", "/d", "Second"}, {"a.txt", "First Second", "N", "Y"}},
      {{"a.txt", "/"}, {"a.txt"}},
      // The last C counts; the shorter echo covers the longer one.
      {{"a.txt", "/C12", "/c3"}, {"a.txt", "", "N", "N", "Y", "Y", "3", "3 Copies"}},
      {{"a.txt", "/C12", "/cx"}, {"a.txt", "", "N", "N", "Y", "Y", "1", "12 Copies"}},
      // Only a plain count goes to the printer.
      {{"a.txt", "/C+2"}, {"a.txt"}},
      {{"a.txt", "/C-1"}, {"a.txt"}},
      {{"a.txt", "/C$F"}, {"a.txt", "", "Y"}},
      {{"a.txt", "/C00"}, {"a.txt"}},
      {{"a.txt", "/C07"}, {"a.txt", "", "N", "N", "Y", "Y", "07", "07 Copies"}},
      // A switch is examined only up to its 80th character.
      {{"a.txt", "/" + std::string(78, 'x') + "DF"}, {"a.txt", "", "N", "Y"}},
      // The file is kept whole: cut, it would name another file.
      {{long80 + "yz"}, {long80 + "yz"}},
      // Title words join up to 80 characters, less the blank put before the first.
      {{"a.txt", long80, "more"}, {"a.txt", std::string(79, 'x')}},
      {{"a.txt", std::string(75, 't'), "abcdef"}, {"a.txt", std::string(75, 't') + " abc"}},
      // UTF-8 words become code page 437 cells, as a title typed on the form.
      {{"r\xC3\xA9sum\xC3\xA9.txt", "Caf\xC3\xA9", "\xE4\xB8\xAD"},
       {"r\xC3\xA9sum\xC3\xA9.txt", "Caf\x82 ?"}},
      // The cover prints what code page 437 lacks in its closest form.
      {{"a.txt", "Mary\xE2\x80\x99s", "\xE2\x80\x9CNotes\xE2\x80\x9D", "5\xE2\x82\xAC"},
       {"a.txt", "Mary's \"Notes\" 5EUR"}},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const Settings settings = Parse(c.args);
    const JobOptions& j = settings.job;
    EXPECT_EQ(j.FileToPrint, c.want.file);
    EXPECT_EQ(j.Title, c.want.title);
    EXPECT_EQ(j.FileNameStamp, c.want.fileStamp);
    EXPECT_EQ(j.DateStamp, c.want.dateStamp);
    EXPECT_EQ(j.NumberPages, c.want.numberPages);
    EXPECT_EQ(j.HolePunchMargin, c.want.holePunch);
    EXPECT_EQ(j.SeriesII, "Y");
    EXPECT_EQ(j.Copies, c.want.copies);
    std::string echo = c.want.echo;
    echo.resize(46, ' ');
    EXPECT_EQ(console::screen().Text(35, 1, 46), echo);
    EXPECT_EQ(console::screen().Text(1, 1, 34), std::string(34, ' '));
  }
  SetArgs({});
}

TEST_F(CommandLineTest, BookletSwitchesSetPaperDuplexAndSignatures) {
  struct BookletCase {
    std::vector<std::string> args;
    PaperChoice paper;
    bool duplex;
    int sheets;
    std::string dateStamp = "N";
  };
  const BookletCase cases[] = {
      {{"a.txt"}, PaperChoice::kSystem, false, 0},
      {{"a.txt", "/A", "/B", "/S2"}, PaperChoice::kA4, true, 2},
      {{"a.txt", "/abs12"}, PaperChoice::kA4, true, 12},
      {{"a.txt", "/A", "/l"}, PaperChoice::kLetter, false, 0},  // the last paper counts
      {{"a.txt", "/S40"}, PaperChoice::kSystem, false, 40},
      {{"a.txt", "/S4D"}, PaperChoice::kSystem, false, 4, "Y"},  // D after the digit counts
      {{"a.txt", "/S123"}, PaperChoice::kSystem, false, 12},      // two digits at most
      {{"a.txt", "/S3", "/S0"}, PaperChoice::kSystem, false, 0},  // 0: one booklet again
      // Out of range or no count: the choice stays.
      {{"a.txt", "/S3", "/S41"}, PaperChoice::kSystem, false, 3},
      {{"a.txt", "/S3", "/S"}, PaperChoice::kSystem, false, 3},
      {{"a.txt", "/S3", "/SD"}, PaperChoice::kSystem, false, 3, "Y"},
      {{"/A", "b.txt"}, PaperChoice::kSystem, false, 0},  // the file's name, not a switch
  };
  for (const BookletCase& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    const Settings settings = Parse(c.args);
    EXPECT_EQ(settings.booklet.Paper, c.paper);
    EXPECT_EQ(settings.booklet.Duplex, c.duplex);
    EXPECT_EQ(settings.booklet.SignatureSheets, c.sheets);
    EXPECT_EQ(settings.job.DateStamp, c.dateStamp);
  }
  SetArgs({});
}

TEST_F(CommandLineTest, CopiesEchoUsesTheCurrentColourThenLightGrey) {
  console::Reset();
  console::TextColor(14);
  SetArgs({"a.txt", "/c2"});
  Settings settings = DefaultSettings();
  ParseCommandLine(settings);
  const Screen& s = console::screen();
  EXPECT_EQ(s.At(35, 1).attr & 0x0F, 14);
  EXPECT_EQ(s.TextAttr() & 0x0F, 7);
  SetArgs({});
}

}  // namespace
