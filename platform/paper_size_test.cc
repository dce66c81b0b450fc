/*
 * Checks name matching, the parsing of papersize text and the order in which FromSystem asks its
 * sources. The lookup tests change the real process environment, so each change is held by an
 * EnvVar whose scope ends with the case.
 */
#include "platform/paper_size.h"

#include <cstdlib>
#include <string>

#include "tests/program_test.h"

namespace {

// Sets or clears an environment variable for one test and puts it back.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      had_ = true;
      // Copied, since the setenv or unsetenv below may invalidate the pointer getenv gave.
      old_ = old;
    }
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvVar() {
    if (had_) {
      ::setenv(name_, old_.c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  // Not copied, so the name must outlive the guard; the tests pass literals.
  const char* name_;
  bool had_ = false;
  std::string old_;
};

class PaperSizeTest : public ProgramTest {};

TEST_F(PaperSizeTest, NamesAreReadWithoutRegardToCase) {
  const struct {
    const char* name;
    bool known;
    paper::Size size;
  } cases[] = {{"a4", true, paper::Size::kA4},         {"A4", true, paper::Size::kA4},
               {"letter", true, paper::Size::kLetter}, {"LETTER", true, paper::Size::kLetter},
               {"legal", false, paper::Size::kLetter}, {"", false, paper::Size::kLetter},
               {"a4 ", false, paper::Size::kLetter}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts as Letter, the size the failing cases expect, which shows that a failed lookup writes
    // nothing.
    paper::Size got = paper::Size::kLetter;
    EXPECT_EQ(paper::FromName(c.name, &got), c.known);
    EXPECT_EQ(got, c.size);
  }
}

TEST_F(PaperSizeTest, TheFileGivesItsFirstWordOutsideComments) {
  EXPECT_EQ(paper::NameInFile("a4\n"), "a4");
  EXPECT_EQ(paper::NameInFile("# the system's paper\n\n   letter  # US\n"), "letter");
  EXPECT_EQ(paper::NameInFile("#a4\n"), "");
  EXPECT_EQ(paper::NameInFile(""), "");
}

TEST_F(PaperSizeTest, TheVariableComesFirstThenTheFileItNames) {
  WriteFile("papersize", "# chosen here\na4\n");
  const std::string conf = (dir_ / "papersize").string();
  {
    // The two sources disagree, so Letter can only come from the variable.
    EnvVar size("PAPERSIZE", "letter");
    EnvVar file("PAPERCONF", conf.c_str());
    EXPECT_EQ(paper::FromSystem(), paper::Size::kLetter);
  }
  {
    // Cleared so that a PAPERSIZE from the tester's own environment cannot win over the file.
    EnvVar size("PAPERSIZE", nullptr);
    EnvVar file("PAPERCONF", conf.c_str());
    EXPECT_EQ(paper::FromSystem(), paper::Size::kA4);
  }
  {
    EnvVar size("PAPERSIZE", "A4");
    EnvVar file("PAPERCONF", nullptr);
    EXPECT_EQ(paper::FromSystem(), paper::Size::kA4);
  }
  {
    // A size the booklet has no layout for, or a file that cannot be read.
    EnvVar size("PAPERSIZE", "legal");
    EXPECT_EQ(paper::FromSystem(), paper::Size::kLetter);
    // Nested on the guard above: destruction runs in reverse, so this one puts "legal" back before
    // size restores the original value.
    EnvVar none("PAPERSIZE", nullptr);
    // The temporary string lives until the constructor returns, and setenv has copied the value by
    // then.
    EnvVar missing("PAPERCONF", (dir_ / "nosuch").string().c_str());
    EXPECT_EQ(paper::FromSystem(), paper::Size::kLetter);
  }
}

}  // namespace
