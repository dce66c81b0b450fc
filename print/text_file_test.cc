#include "print/text_file.h"

#include "tests/print_fixture.h"

namespace {

class TextFileTest : public PrintTest {};

TEST_F(TextFileTest, OpensOnlyANamedExistingFile) {
  EXPECT_FALSE(OpenTextFile(""));
  EXPECT_FALSE(printRun.textFileOpen);
  EXPECT_FALSE(OpenTextFile((dir_ / "no-such-dir" / "none.txt").string()));
  EXPECT_FALSE(printRun.textFileOpen);

  UseText("x");
  EXPECT_TRUE(printRun.textFileOpen);
  EXPECT_EQ(TextFile.ReadByte(), 'x');
  CloseTextFile();
  EXPECT_FALSE(printRun.textFileOpen);
  EXPECT_FALSE(TextFile.IsOpen());
  // A name of more than 80 characters is opened whole, never as the file its
  // first 80 characters name.
  std::string name80 = dir_.string() + "/";
  name80 += std::string(80 - name80.size(), 'q');
  std::ofstream(name80) << "y";
  EXPECT_FALSE(OpenTextFile(name80 + "-more"));
  std::ofstream(name80 + "-more") << "z";
  EXPECT_TRUE(OpenTextFile(name80 + "-more"));
  EXPECT_EQ(TextFile.ReadByte(), 'z');
  CloseTextFile();
}

}  // namespace
