// Every test starts on Letter paper, whatever paper the machine names and
// whatever the test before set; a test that wants another size sets
// PAPERSIZE in its own set-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

class LetterPaperForEveryTest : public ::testing::EmptyTestEventListener {
 public:
  // Only a change is written: another thread (pango's font loading) may be
  // reading the environment.
  void OnTestStart(const ::testing::TestInfo&) override {
    const char* now = std::getenv("PAPERSIZE");
    if (now == nullptr || std::strcmp(now, "letter") != 0) ::setenv("PAPERSIZE", "letter", 1);
  }
};

const bool kLetterPaper = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new LetterPaperForEveryTest);
  return true;
}();

}  // namespace
