#include "print/text_file.h"

#include "tests/print_fixture.h"

namespace {

class TextFileTest : public PrintTest {};

// A text the open reads whole is decided there: one that ends inside a
// UTF-8 character is no UTF-8 text, before any scan reads it.
TEST_F(TextFileTest, AShortTextIsDecidedWholeWhenItOpens) {
  UseText("caf\xC3\xA9\r\n");
  EXPECT_TRUE(job.run.utf8Text);
  UseText("caf\xC3\xA9\r\n\xCF");
  EXPECT_FALSE(job.run.utf8Text);
  EXPECT_FALSE(DecideTextEncoding(job));  // nothing left to change its mind
}

TEST_F(TextFileTest, OpensOnlyANamedExistingFile) {
  EXPECT_FALSE(OpenTextFile(job, ""));
  EXPECT_FALSE(job.text.IsOpen());
  EXPECT_FALSE(OpenTextFile(job, (dir_ / "no-such-dir" / "none.txt").string()));
  EXPECT_FALSE(job.text.IsOpen());

  UseText("x");
  EXPECT_TRUE(job.text.IsOpen());
  EXPECT_EQ(job.text.ReadByte(), 'x');
  CloseTextFile(job.text);
  EXPECT_FALSE(job.text.IsOpen());
  // A name of more than 80 characters is opened whole, never as the file its
  // first 80 characters name.
  std::string name80 = dir_.string() + "/";
  name80 += std::string(80 - name80.size(), 'q');
  std::ofstream(name80) << "y";
  EXPECT_FALSE(OpenTextFile(job, name80 + "-more"));
  std::ofstream(name80 + "-more") << "z";
  EXPECT_TRUE(OpenTextFile(job, name80 + "-more"));
  EXPECT_EQ(job.text.ReadByte(), 'z');
  CloseTextFile(job.text);
}

}  // namespace
