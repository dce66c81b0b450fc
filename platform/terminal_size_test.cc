#include "platform/terminal_size.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "tests/program_test.h"

namespace {

// A pseudo terminal whose "emulator" side (a thread on the master) records
// what the program sends and, when told to, takes the size a resize request
// asks for, as xterm does.
class SizeTerminal : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(grantpt(master_), 0);
    ASSERT_EQ(unlockpt(master_), 0);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave_, 0);
    emulator_ = std::thread([this] {
      char buf[256];
      while (!stop_) {
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, 5) <= 0) continue;
        ssize_t n = read(master_, buf, sizeof buf);
        if (n <= 0) continue;
        std::lock_guard<std::mutex> lock(mu_);
        sent_.append(buf, static_cast<std::size_t>(n));
        if (honour_) TakeRequestedSize();
      }
    });
  }
  void TearDown() override {
    RestoreTerminalSize();
    stop_ = true;
    emulator_.join();
    close(slave_);
    close(master_);
    ProgramTest::TearDown();
  }

  void SetSize(int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &ws);
  }
  TerminalSize Size() {
    TerminalSize size;
    EXPECT_TRUE(ReadTerminalSize(slave_, &size));
    return size;
  }
  std::string Sent() {
    std::lock_guard<std::mutex> lock(mu_);
    return sent_;
  }

  int slave_ = -1;
  std::atomic<bool> honour_{true};

 private:
  // Called with mu_ held: the last complete CSI 8 ; rows ; cols t.
  void TakeRequestedSize() {
    std::size_t at = sent_.rfind("\x1b[8;");
    if (at == std::string::npos || at < taken_) return;
    std::size_t end = sent_.find('t', at);
    if (end == std::string::npos) return;
    taken_ = end;
    int rows = std::atoi(sent_.c_str() + at + 4);
    int cols = std::atoi(sent_.c_str() + sent_.find(';', at + 4) + 1);
    SetSize(cols, rows);
  }

  int master_ = -1;
  std::thread emulator_;
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::string sent_;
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
