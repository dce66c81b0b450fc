// Every test starts on Letter paper, whatever paper the machine names and
// whatever the test before set; a test that wants another size sets
// PAPERSIZE in its own set-up.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class LetterPaperForEveryTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestStart(const ::testing::TestInfo&) override { ::setenv("PAPERSIZE", "letter", 1); }
};

const bool kLetterPaper = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new LetterPaperForEveryTest);
  return true;
}();

}  // namespace
