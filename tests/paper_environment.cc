// Every test starts on Letter paper, whatever paper the machine names; a
// test that wants another size sets PAPERSIZE itself and puts it back.
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class LetterPaperEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { ::setenv("PAPERSIZE", "letter", 1); }
};

const ::testing::Environment* const kLetterPaper =
    ::testing::AddGlobalTestEnvironment(new LetterPaperEnvironment);

}  // namespace
