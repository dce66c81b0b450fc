#include "print/text_file.h"

#include "tests/print_fixture.h"

namespace {

class TextFileTest : public PrintTest {};

TEST_F(TextFileTest, OpensOnlyANamedExistingFile) {
  EXPECT_FALSE(OpenTextFile(""));
  EXPECT_FALSE(printRun.textFileOpen);
  EXPECT_FALSE(OpenTextFile("/tmp/quirette-no-such-dir/none.txt"));
  EXPECT_FALSE(printRun.textFileOpen);

  UseText("x");
  EXPECT_TRUE(printRun.textFileOpen);
  EXPECT_EQ(TextFile.ReadByte(), 'x');
  CloseTextFile();
  EXPECT_FALSE(printRun.textFileOpen);
  EXPECT_FALSE(TextFile.IsOpen());
  // A name of more than 80 characters is opened whole, never as the file its
  // first 80 characters name.
  const std::string name80 = "/tmp/" + std::string(75, 'q');
  std::ofstream(name80) << "y";
  EXPECT_FALSE(OpenTextFile(name80 + "-more"));
  std::ofstream(name80 + "-more") << "z";
  EXPECT_TRUE(OpenTextFile(name80 + "-more"));
  EXPECT_EQ(TextFile.ReadByte(), 'z');
  CloseTextFile();
  std::remove(name80.c_str());
  std::remove((name80 + "-more").c_str());
}

}  // namespace
