#include "platform/terminal_size.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "tests/program_test.h"
#include "tests/pseudo_terminal.h"

namespace {

// A pseudo terminal whose emulator records what the program sends and,
// when told to, takes the size a resize request asks for, as xterm does.
class SizeTerminal : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_TRUE(pty_.Open([this](const std::string& sent) {
      if (honour_) TakeRequestedSize(sent);
    }));
    slave_ = pty_.slave();
  }
  void TearDown() override {
    RestoreTerminalSize();
    pty_.Close();
    ProgramTest::TearDown();
  }

  void SetSize(int cols, int rows) { pty_.SetSize(cols, rows); }
  TerminalSize Size() {
    TerminalSize size;
    EXPECT_TRUE(ReadTerminalSize(slave_, &size));
    return size;
  }
  std::string Sent() { return pty_.Collected(); }

  int slave_ = -1;
  std::atomic<bool> honour_{true};

 private:
  // On the emulator's thread: the last complete CSI 8 ; rows ; cols t.
  void TakeRequestedSize(const std::string& sent) {
    std::size_t at = sent.rfind("\x1b[8;");
    if (at == std::string::npos || at < taken_) return;
    std::size_t end = sent.find('t', at);
    if (end == std::string::npos) return;
    taken_ = end;
    int rows = std::atoi(sent.c_str() + at + 4);
    int cols = std::atoi(sent.c_str() + sent.find(';', at + 4) + 1);
    SetSize(cols, rows);
  }

  PseudoTerminal pty_;
  std::size_t taken_ = 0;
};

TEST_F(SizeTerminal, GrowsToTheScreenAndPutsTheOldSizeBack) {
  SetSize(80, 24);
  TerminalSize got = GrowTerminal(slave_, Size(), 80, 25, 500);
  EXPECT_EQ(got.cols, 80);
  EXPECT_EQ(got.rows, 25);
  EXPECT_EQ(Sent(), "\x1b[8;25;80t");
  RestoreTerminalSize();
  // The request is sent before the function returns; the emulator takes it soon after.
  for (int i = 0; i < 200 && Size().rows != 24; ++i) usleep(5000);
  EXPECT_EQ(Sent(), "\x1b[8;25;80t\x1b[8;24;80t");
  EXPECT_EQ(Size().rows, 24);
  RestoreTerminalSize();  // once only
  EXPECT_EQ(Sent(), "\x1b[8;25;80t\x1b[8;24;80t");
}

TEST_F(SizeTerminal, KeepsALargerDimensionAsItIs) {
  SetSize(132, 20);
  TerminalSize got = GrowTerminal(slave_, Size(), 80, 25, 500);
  EXPECT_EQ(got.cols, 132);
  EXPECT_EQ(got.rows, 25);
  EXPECT_EQ(Sent(), "\x1b[8;25;132t");
}

TEST_F(SizeTerminal, ATerminalThatDoesNotGrowKeepsItsSizeAndGetsNothingBack) {
  honour_ = false;
  SetSize(80, 24);
  TerminalSize got = GrowTerminal(slave_, Size(), 80, 25, 100);
  EXPECT_EQ(got.cols, 80);
  EXPECT_EQ(got.rows, 24);
  RestoreTerminalSize();
  EXPECT_EQ(Sent(), "\x1b[8;25;80t");
}

TEST_F(SizeTerminal, ASizeTheUserChoseSinceIsLeftAlone) {
  SetSize(80, 24);
  GrowTerminal(slave_, Size(), 80, 25, 500);
  honour_ = false;
  SetSize(100, 40);
  RestoreTerminalSize();
  EXPECT_EQ(Sent(), "\x1b[8;25;80t");
  EXPECT_EQ(Size().cols, 100);
}

}  // namespace
