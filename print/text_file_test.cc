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
  // The name is cut to 80 characters before it is opened.
  const std::string name80 = "/tmp/" + std::string(75, 'q');
  std::ofstream(name80) << "y";
  EXPECT_TRUE(OpenTextFile(name80 + "-more"));
  CloseTextFile();
  std::remove(name80.c_str());
}

}  // namespace
