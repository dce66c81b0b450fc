/*
 * Checks which command lines end the program before the screen and what they print. One test runs
 * a table of argument lists through AnswerBeforeScreen and compares exit code and texts; the other
 * searches the help page for the switches, variables and options it must name. The expected
 * synopsis is written out again here, so a change to the usage text has to be made in both places.
 */
#include "run/usage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/options.h"
#include "tests/program_test.h"

namespace {

class UsageTest : public ProgramTest {};

constexpr const char* kSynopsis =
    "Usage: quirette [OPTIONS] [FILE [/SWITCHES] [TITLE WORDS...]]\n"
    "       quirette --batch [OPTIONS] FILE|- [TITLE WORDS...]\n"
    "       quirette --preview [OPTIONS] FILE [/SWITCHES] [TITLE WORDS...]\n"
    "       quirette --help | --version | --printers\n";

// The whole standard error text of a refusal, so the cases compare it exactly and give just the
// reason.
std::string Refusal(const std::string& why) {
  return "quirette: " + why + "\n" + kSynopsis + "Run 'quirette --help' for the options.\n";
}

TEST_F(UsageTest, OptionsAnswerBeforeTheScreen) {
  const std::string version = "quirette 3.11\n";
  struct Case {
    std::vector<std::string> args;
    bool ends;
    int exitCode;
    std::string out;  // "help" stands for the help page
    std::string err;
  };
  // The order of the checks shows in two cases: "-bh" gives help rather than the missing file
  // refusal, and a misspelt option is refused although --help follows it.
  const Case cases[] = {
      // Help and version anywhere, also in the place of the file.
      {{"-h"}, true, 0, "help", ""},
      {{"--help"}, true, 0, "help", ""},
      {{"--version"}, true, 0, version, ""},
      {{"story.txt", "My", "Title", "--help"}, true, 0, "help", ""},
      {{"report.txt", "--version"}, true, 0, version, ""},
      {{"report.txt", "-c2", "-h"}, true, 0, "help", ""},
      {{"-bh"}, true, 0, "help", ""},
      // A refused option ends the program before anything else.
      {{"story.txt", "--outptu=x.pdf", "--help"},
       true,
       2,
       "",
       Refusal("unknown option '--outptu'; the nearest is '--output'")},
      {{"story.txt", "--copies=0"},
       true,
       2,
       "",
       Refusal("--copies: '0' is not a number from 1 to 99")},
      {{"--batch"},
       true,
       2,
       "",
       Refusal("a batch run needs the file to print (or - for standard input)")},
      {{"-b", "--", ""},
       true,
       2,
       "",
       Refusal("a batch run needs the file to print (or - for standard input)")},
      {{"-b", "--preview", "story.txt"},
       true,
       2,
       "",
       Refusal("--preview shows the sheets on the screen: it cannot go with --batch")},
      // The rest goes on to the run.
      {{}, false, 0, "", ""},
      {{"-c2", "story.txt"}, false, 0, "", ""},
      {{"story.txt", "-c2", "--title=Foo", "--duplex"}, false, 0, "", ""},
      {{"-b", "-"}, false, 0, "", ""},
      {{"story.txt", "-", "Part", "-1", "/c2", "-"}, false, 0, "", ""},
      {{"story.txt", "a-b", "x--y", "--", "--help"}, false, 0, "", ""},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    // The choices are shared by the whole program; without this, the -b of one case could still be
    // set in the next.
    Choices() = RunChoices{};
    EarlyAnswer answer;
    // A mark that shows whether a command line that goes on to the run left the answer alone.
    answer.out = "untouched";
    ASSERT_EQ(AnswerBeforeScreen(c.args, &answer), c.ends);
    if (!c.ends) {
      EXPECT_EQ(answer.out, "untouched");
      continue;
    }
    EXPECT_EQ(answer.exitCode, c.exitCode);
    EXPECT_EQ(answer.err, c.err);
    // Just the start is compared, because the rest depends on the option table; the next test
    // looks inside the page.
    if (c.out == "help") {
      EXPECT_TRUE(answer.out.starts_with(kSynopsis)) << answer.out;
    } else {
      EXPECT_EQ(answer.out, c.out);
    }
  }
}

TEST_F(UsageTest, HelpNamesEverySwitchOptionAndVariable) {
  EarlyAnswer answer;
  ASSERT_TRUE(AnswerBeforeScreen({"--help"}, &answer));
  for (const char* part : {"/C", "/D", "/F", "/P", "/W", "/A", "/L", "/B", "/Sn", "QUIRETTE_LPT1",
                           "cups:NAME", "QUIRETTE_FORMAT", "QUIRETTE_DRIVE_X", "PAPERSIZE"})
    EXPECT_NE(answer.out.find(part), std::string::npos) << part;
  // Walks the same table the help is built from, so a new option is checked without a change here.
  for (const Option& o : OptionTable()) {
    std::string names = "--" + std::string(o.longName);
    if (!o.valueName.empty()) names += "=" + std::string(o.valueName);
    if (o.shortName) names = std::string("-") + o.shortName + ", " + names;
    EXPECT_NE(answer.out.find(names), std::string::npos) << names;
  }
  // Fixes the column of the help text: 19 characters of names, then five spaces up to 24.
  EXPECT_NE(answer.out.find("  -o, --output=DEST     where the output goes"),
            std::string::npos)
      << answer.out;
  EXPECT_EQ(answer.out.back(), '\n');
}

}  // namespace
