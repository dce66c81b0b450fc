#include "run/usage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr const char* kSynopsis =
    "Usage: quirette [FILE [/SWITCHES] [TITLE WORDS...]]\n"
    "       quirette --help | --version | --printers\n";

std::string Refusal(const std::string& option, const std::string& example) {
  return "quirette: unknown option '" + option + "'; switches begin with /, for example " +
         example + "\n" + kSynopsis + "Run 'quirette --help' for the switches.\n";
}

TEST(UsageTest, UnixOptionsAnswerBeforeTheScreen) {
  const std::string version = "quirette 3.11\n";
  struct Case {
    std::vector<std::string> args;
    bool ends;
    int exitCode;
    std::string out;  // "help" stands for the help page
    std::string err;
  };
  const Case cases[] = {
      // Help and version anywhere, also in the place of the file.
      {{"-h"}, true, 0, "help", ""},
      {{"--help"}, true, 0, "help", ""},
      {{"--version"}, true, 0, version, ""},
      {{"story.txt", "My", "Title", "--help"}, true, 0, "help", ""},
      {{"report.txt", "--version"}, true, 0, version, ""},
      {{"report.txt", "-c2", "-h"}, true, 0, "help", ""},
      {{"--version", "--help"}, true, 0, version, ""},
      // After the file, "--" and "-" with a letter are refused.
      {{"story.txt", "-c2", "--title=Foo"}, true, 2, "", Refusal("-c2", "/C2")},
      {{"story.txt", "--title=Foo"}, true, 2, "", Refusal("--title=Foo", "/C2")},
      {{"story.txt", "-fd"}, true, 2, "", Refusal("-fd", "/FD")},
      {{"story.txt", "Title", "-d"}, true, 2, "", Refusal("-d", "/D")},
      {{"story.txt", "-x"}, true, 2, "", Refusal("-x", "/C2")},
      {{"story.txt", "--date"}, true, 2, "", Refusal("--date", "/C2")},
      {{"story.txt", "--"}, true, 2, "", Refusal("--", "/C2")},
      {{"story.txt", "-help"}, true, 2, "", Refusal("-help", "/C2")},
      // The first argument stays the file; "-" alone and "-1" stay title words.
      {{}, false, 0, "", ""},
      {{"-c2"}, false, 0, "", ""},
      {{"-help", "Title"}, false, 0, "", ""},
      {{"story.txt", "-", "Part", "-1", "/c2", "-"}, false, 0, "", ""},
      {{"story.txt", "a-b", "x--y"}, false, 0, "", ""},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    SCOPED_TRACE(line);
    EarlyAnswer answer;
    answer.out = "untouched";
    ASSERT_EQ(AnswerBeforeScreen(c.args, &answer), c.ends);
    if (!c.ends) {
      EXPECT_EQ(answer.out, "untouched");
      continue;
    }
    EXPECT_EQ(answer.exitCode, c.exitCode);
    EXPECT_EQ(answer.err, c.err);
    if (c.out == "help") {
      EXPECT_TRUE(answer.out.starts_with(kSynopsis)) << answer.out;
    } else {
      EXPECT_EQ(answer.out, c.out);
    }
  }
}

TEST(UsageTest, HelpNamesEverySwitchOptionAndVariable) {
  EarlyAnswer answer;
  ASSERT_TRUE(AnswerBeforeScreen({"--help"}, &answer));
  for (const char* part :
       {"/C", "/D", "/F", "/P", "/W", "/A", "/L", "/B", "/Sn", "-h, --help", "--version", "--printers", "QUIRETTE_LPT1", "cups:NAME",
        "QUIRETTE_FORMAT", "QUIRETTE_DRIVE_X", "PAPERSIZE"})
    EXPECT_NE(answer.out.find(part), std::string::npos) << part;
  EXPECT_EQ(answer.out.back(), '\n');
}

}  // namespace
