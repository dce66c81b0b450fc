/*
 * Tests the option parser at two levels. Parse runs whole command lines through ParseCommandLine
 * and leaves the result in the shared parsed and in Choices(); small Field functions read single
 * values back as text, so that one table of cases can cover settings of different types. Refused
 * lines are tested on SplitCommandLine for the form of a line and on ApplyOptions for the range of
 * a value, because ParseCommandLine reports neither. The last test reads the copies echo back from
 * the console's screen.
 */
#include "run/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/args.h"
#include "platform/console.h"
#include "run/command_line.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "tests/program_test.h"

namespace {

// The settings the last Parse gave, which the fields below read.
Settings parsed;

// Parse starts from fresh records each time, so a test may call it repeatedly and see the effect
// of one line only.
class OptionsTest : public ProgramTest {
 protected:
  // The command line as the run reads it, after the settings files.
  void Parse(const std::vector<std::string>& args) {
    parsed = DefaultSettings();
    // Choices() is not part of Settings and would otherwise keep, say, batch from the line before.
    Choices() = RunChoices{};
    console::Reset();
    // ParseCommandLine reads the arguments through ParamCount and ParamStr, so they must be set
    // before it runs.
    SetArgs(args);
    ClearJobTexts(parsed.job);
    ParseCommandLine(parsed);
  }
};

// Three fixed decimals make a double comparable as text: 9.2 reads "9.200".
std::string Number(double x) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", x);
  return text;
}

// What an option changes, read back from the records.
using Field = std::function<std::string()>;
// Each lambda reads parsed when called, not when defined, so one constant serves for the values
// before and after a parse.
const Field kCopies = [] { return parsed.job.Copies.str(); };
const Field kTitle = [] { return parsed.job.Title.str(); };
const Field kFileStamp = [] { return parsed.job.FileNameStamp.str(); };
const Field kDateStamp = [] { return parsed.job.DateStamp.str(); };
const Field kNumberPages = [] { return parsed.job.NumberPages.str(); };
const Field kHolePunch = [] { return parsed.job.HolePunchMargin.str(); };
const Field kCenterLine = [] { return parsed.job.CenterLine.str(); };
const Field kBlankNote = [] { return parsed.job.BlankPageNote.str(); };
const Field kSeriesII = [] { return parsed.job.SeriesII.str(); };
const Field kPaper = [] { return std::string(PaperChoiceName(parsed.booklet.Paper)); };
const Field kDuplex = [] { return std::string(parsed.booklet.Duplex ? "Y" : "N"); };
const Field kSignatures = [] { return std::to_string(parsed.booklet.SignatureSheets); };
const Field kCreep = [] { return Number(parsed.booklet.creep); };
const Field kStartPage = [] { return std::to_string(parsed.font.StartingPageNum); };
const Field kTypeface = [] { return std::to_string(parsed.font.Typeface); };
const Field kPitch = [] { return std::to_string(parsed.font.Pitch); };
const Field kLinesPerInch = [] { return Number(parsed.font.LinesPerInch); };
const Field kLineLength = [] { return std::to_string(parsed.font.MaxCharsPerLine); };
const Field kBatch = [] { return std::string(Choices().batch ? "Y" : "N"); };
const Field kForce = [] { return std::string(Choices().force ? "Y" : "N"); };
const Field kPreview = [] { return std::string(Choices().preview ? "Y" : "N"); };
const Field kWait = [] { return std::to_string(Choices().waitSeconds); };
const Field kOutput = [] { return Choices().output; };
const Field kFile = [] { return parsed.job.FileToPrint.str(); };

// Up to four parses a case: the bare file for the start value, the option after the file, the
// option before it, and the "/" switch, if there is one, which must give the same text.
TEST_F(OptionsTest, EveryOptionSetsItsFieldAsItsSwitchDoes) {
  struct Case {
    std::vector<std::string> option;  // after the file
    Field field;
    std::string before, after;
    std::string sameSwitch;  // the "/" switch with the same effect; empty when none
  };
  // In each row the start value differs from the end value, so an option without effect fails.
  // "--copies 07" names no switch because the option stores "7" while "/C07" stores "07".
  const Case cases[] = {
      {{"-c", "3"}, kCopies, "1", "3", "/C3"},
      {{"-c12"}, kCopies, "1", "12", "/C12"},
      {{"--copies=2"}, kCopies, "1", "2", "/C2"},
      {{"--copies", "07"}, kCopies, "1", "7", ""},
      {{"-t", "My Book"}, kTitle, "", "My Book", ""},
      {{"--title=Caf\xC3\xA9"}, kTitle, "", "Caf\x82", ""},
      {{"--name-stamp"}, kFileStamp, "N", "Y", "/F"},
      {{"--date-stamp"}, kDateStamp, "N", "Y", "/D"},
      {{"--no-page-numbers"}, kNumberPages, "Y", "N", "/P"},
      {{"--no-hole-punch"}, kHolePunch, "Y", "N", "/W"},
      {{"--no-center-line"}, kCenterLine, "Y", "N", ""},
      {{"--no-blank-note"}, kBlankNote, "Y", "N", ""},
      {{"--face-up"}, kSeriesII, "Y", "N", ""},
      {{"--paper=a4"}, kPaper, "SYSTEM", "A4", "/A"},
      {{"--paper", "Letter"}, kPaper, "SYSTEM", "LETTER", "/L"},
      {{"--duplex"}, kDuplex, "N", "Y", "/B"},
      {{"--signatures=4"}, kSignatures, "0", "4", "/S4"},
      {{"--creep=0.015"}, kCreep, "0.000", "0.015", ""},
      {{"--start-page=5"}, kStartPage, "1", "5", ""},
      {{"--typeface=3"}, kTypeface, "0", "3", ""},
      {{"--pitch=12"}, kPitch, "17", "12", ""},
      {{"--lines-per-inch=6"}, kLinesPerInch, "9.200", "6.000", ""},
      {{"--line-length=80"}, kLineLength, "70", "80", ""},
      {{"-b"}, kBatch, "N", "Y", ""},
      {{"--batch"}, kBatch, "N", "Y", ""},
      {{"--force"}, kForce, "N", "Y", ""},
      {{"--preview"}, kPreview, "N", "Y", ""},
      {{"--wait=5"}, kWait, "300", "5", ""},
      {{"-o", "out.pdf"}, kOutput, "", "out.pdf", ""},
      {{"-o|lp -o raw"}, kOutput, "", "|lp -o raw", ""},
      {{"--output=cups:"}, kOutput, "", "cups:", ""},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.option) line += a + " ";
    SCOPED_TRACE(line);
    Parse({"a.txt"});
    EXPECT_EQ(c.field(), c.before);
    std::vector<std::string> args = {"a.txt"};
    args.insert(args.end(), c.option.begin(), c.option.end());
    Parse(args);
    EXPECT_EQ(c.field(), c.after);
    EXPECT_EQ(kFile(), "a.txt");
    // Before the file too, where the file is then the first word.
    args = c.option;
    // Here the option must consume its value: if the "3" of "-c 3" were left over, it would be the
    // first operand and so the file.
    args.push_back("a.txt");
    Parse(args);
    EXPECT_EQ(c.field(), c.after);
    EXPECT_EQ(kFile(), "a.txt");
    if (!c.sameSwitch.empty()) {
      // The switch goes after the file, since the first operand is the file name even when it
      // begins with "/".
      Parse({"a.txt", c.sameSwitch});
      EXPECT_EQ(c.field(), c.after);
    }
  }
}

TEST_F(OptionsTest, EveryOptionOfTheTableIsTried) {
  // The table above names each long option; a new one needs a row there.
  const std::vector<std::string> tried = {
      "batch",      "output",          "title",         "copies",         "name-stamp",
      "date-stamp", "no-page-numbers", "no-hole-punch", "no-center-line", "no-blank-note",
      "face-up",    "paper",           "duplex",        "signatures",     "creep",
      "start-page", "typeface",        "pitch",         "lines-per-inch", "line-length",
      "wait",       "force",           "help",          "version",        "printers",
      "preview"};
  // Checked one way only: a table row missing from tried fails, while a name in tried is not
  // looked up in the table.
  for (const Option& o : OptionTable())
    EXPECT_NE(std::find(tried.begin(), tried.end(), std::string(o.longName)), tried.end())
        << o.longName;
}

// A title from -t is held as title words are: at most 79 cells, and its
// own spelling kept for the routes that print UTF-8.
TEST_F(OptionsTest, ATitleOptionIsHeldAsTitleWordsAre) {
  // 120 cells are cut to 79, the most that title words give: 80 less the blank put before the
  // first.
  Parse({"a.txt", "-t", std::string(120, 'x')});
  EXPECT_EQ(parsed.job.Title.view(), std::string(79, 'x'));
  // Code page 437 lacks several of these Greek letters, so the title can come back whole only from
  // the words as given, not from the cells.
  Parse({"a.txt", "--title=\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1"});
  EXPECT_EQ(TitleInUtf8(parsed.job), "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1");
}

TEST_F(OptionsTest, OptionsWinOverSwitchesAndTheSettingsFile) {
  // ParseCommandLine applies the options after the switches, so 2 wins over 5 in either order on
  // the line.
  Parse({"a.txt", "/C5", "-c2", "/B"});
  EXPECT_EQ(kCopies(), "2");
  // quirette.cfg's line length and duplex, then the options over them.
  WriteFile("quirette.cfg",
            "0\r\n0\r\n17\r\n10\r\n0\r\n0\r\n9.2\r\n60\r\nY\r\n\\\r\nC:\\FONTS\\*.??L\r\n"
            "LETTER\r\nN\r\n0\r\n");
  // Done by hand because Parse has no step for the settings file. The file is read after the
  // defaults and before the command line, as each step writes over the one before: LETTER from the
  // file gives way to a4.
  SetArgs({"--line-length=75", "a.txt", "--paper=a4"});
  parsed = DefaultSettings();
  ReadConfigFile(parsed.font, parsed.booklet);
  ClearJobTexts(parsed.job);
  ParseCommandLine(parsed);
  EXPECT_EQ(kLineLength(), "75");
  EXPECT_EQ(kPaper(), "A4");
}

TEST_F(OptionsTest, DoubleDashEndsTheOptionsAndDashIsAWord) {
  const SplitLine line = SplitCommandLine({"-c2", "--", "-b", "--duplex", "-", "-1"});
  ASSERT_EQ(line.options.size(), 1u);
  EXPECT_EQ(line.options[0].option->longName, "copies");
  EXPECT_EQ(line.operands, (std::vector<std::string>{"-b", "--duplex", "-", "-1"}));
  Parse({"--", "-b"});
  EXPECT_EQ(kFile(), "-b");
  EXPECT_EQ(kBatch(), "N");
  // "-" is the file, and "Part" and "-2" are title words. In "-bt" b is a flag and t takes the
  // next argument, "T".
  Parse({"-", "Part", "-2", "-bt", "T"});
  EXPECT_EQ(kFile(), "-");
  EXPECT_EQ(kTitle(), "T");  // the option's title replaces the words
  EXPECT_EQ(kBatch(), "Y");
}

TEST_F(OptionsTest, RefusalsNameTheOptionAndTheNearestMatch) {
  // The message names the first unknown letter of an argument: "-bz" gets past b and stops at z,
  // "-dp" stops at d.
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--outptu=x.pdf"}, "unknown option '--outptu'; the nearest is '--output'"},
      {{"a.txt", "--dupelx"}, "unknown option '--dupelx'; the nearest is '--duplex'"},
      {{"--sig=2"}, "unknown option '--sig'; the nearest is '--signatures'"},
      {{"-x"}, "unknown option '-x'; the nearest is '--help'"},
      {{"-bz"}, "unknown option '-z'; the nearest is '--help'"},
      // The letter of a "/" switch means its option.
      {{"a.txt", "-f"}, "unknown option '-f'; the nearest is '--name-stamp'"},
      {{"a.txt", "-dp"}, "unknown option '-d'; the nearest is '--date-stamp'"},
      {{"a.txt", "-S4"}, "unknown option '-S'; the nearest is '--signatures'"},
      {{"a.txt", "-a"}, "unknown option '-a'; the nearest is '--paper'"},
      {{"--duplex=yes"}, "option '--duplex' takes no value"},
      {{"a.txt", "--output"}, "option '--output' needs a value (--output=DEST)"},
      {{"a.txt", "-o"}, "option '-o' needs a value (-o DEST)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    EXPECT_EQ(SplitCommandLine(c.args).error, c.error);
  }
}

TEST_F(OptionsTest, ValuesOutOfRangeAreRefused) {
  // These lines are well formed, so the refusal comes from apply. "1e-3" is in range as a number
  // but is not written in plain digits, and "-c+2" is reported under the long name.
  const struct {
    std::string option, why;
  } cases[] = {
      {"--copies=0", "--copies: '0' is not a number from 1 to 99"},
      {"--copies=100", "--copies: '100' is not a number from 1 to 99"},
      {"-c+2", "--copies: '+2' is not a number from 1 to 99"},
      {"--signatures=41", "--signatures: '41' is not a number from 0 to 40"},
      {"--creep=0.021", "--creep: '0.021' is not inches from 0.000 to 0.020"},
      {"--creep=-0.001", "--creep: '-0.001' is not inches from 0.000 to 0.020"},
      {"--creep=1e-3", "--creep: '1e-3' is not inches from 0.000 to 0.020"},
      {"--paper=legal", "--paper: 'legal' is not system, letter or a4"},
      {"--lines-per-inch=0", "--lines-per-inch: '0' is not a number above 0 and up to 99"},
      {"--lines-per-inch=nan", "--lines-per-inch: 'nan' is not a number above 0 and up to 99"},
      {"--pitch=0", "--pitch: '0' is not a number from 1 to 99"},
      {"--start-page=x", "--start-page: 'x' is not a number from 0 to 999"},
      {"--wait=-1", "--wait: '-1' is not a number from 0 to 86400"},
      {"--output=", "--output: the output needs a name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    const SplitLine line = SplitCommandLine({"a.txt", c.option});
    // After a failed split the options could be empty and ApplyOptions would return true, so the
    // test stops here first.
    ASSERT_EQ(line.error, "");
    std::string why;
    Settings settings;
    EXPECT_FALSE(ApplyOptions(line, settings, &why));
    EXPECT_EQ(why, c.why);
  }
}

}  // namespace

namespace {

TEST_F(OptionsTest, CopiesShowAboveTheFormAsTheSwitchShowsThem) {
  Parse({"-c3", "a.txt"});
  EXPECT_EQ(console::screen().Text(35, 1, 9), "3 Copies ");
  // "/C12" first writes "12 Copies", nine characters; the option's "4 Copies" is eight, and its
  // padding blank wipes the leftover "s".
  Parse({"a.txt", "/C12", "--copies=4"});
  EXPECT_EQ(console::screen().Text(35, 1, 9), "4 Copies ");
}

}  // namespace
