/*
 * Runs the backend against a pseudo terminal, so that its input and output can be checked as raw
 * bytes. Bytes written to the master side come back from FetchKeys as PC key codes; what Present,
 * SetPicture and the bell send to the slave side is collected from the master and searched. The
 * fixture starts the backend before each test and shuts it down before its streams close. The
 * check on redirected output needs no pseudo terminal: it forks a child and reads the refusal
 * through a pipe.
 */
#include "platform/terminal_backend.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "tests/program_test.h"
#include "tests/pseudo_terminal.h"

namespace {

// A pseudo terminal of 80 x 25 with the backend on its slave side.
class PtyTerminal : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_TRUE(pty_.Open());
    pty_.SetSize(80, 25);
    // Each stream gets its own duplicate of the slave descriptor, so fclose in TearDown closes
    // just that copy and not the one pty_ holds.
    in_ = fdopen(dup(pty_.slave()), "r");
    out_ = fdopen(dup(pty_.slave()), "w");
    std::string why;
    started_ = backend_.Start(&why, in_, out_, "xterm-256color");
    if (!started_) GTEST_SKIP() << why;
  }
  void TearDown() override {
    // Shutdown comes before the fclose calls because endwin still writes to out_. When Start
    // failed, the backend is not active and this returns at once.
    backend_.Shutdown();
    if (in_) fclose(in_);
    if (out_) fclose(out_);
    pty_.Close();
    ProgramTest::TearDown();
  }
  // What the terminal received since the last call (after it settles).
  std::string TakeOutput() {
    // Bytes that arrive after this pause would turn up in the next call, so tests also call this
    // just to discard output they do not examine.
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    return pty_.Take();
  }
  void Type(const std::string& bytes) {
    ASSERT_EQ(write(pty_.master(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // The timeout is an upper limit: FetchKeys returns once a burst has produced at least one key
  // byte. The default leaves ample time for the 25 ms after which a lone Esc is recognised.
  std::vector<uint8_t> Keys(int timeout_ms = 1000) {
    std::deque<uint8_t> q;
    backend_.FetchKeys(q, timeout_ms);
    return {q.begin(), q.end()};
  }

  PseudoTerminal pty_;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
  bool started_ = false;
  TerminalBackend backend_;
};

using Bytes = std::vector<uint8_t>;

TEST_F(PtyTerminal, KeySequencesArriveInThePcConvention) {
  struct Case {
    const char* what;
    std::string typed;
    Bytes want;
  };
  // Keys without a character arrive as two bytes, 0 and then a key number: Up is 0, 72. The two
  // UTF-8 bytes of e acute become the single code page 437 byte 130.
  const Case cases[] = {
      {"letter", "a", {'a'}},
      {"Enter", "\r", {13}},
      {"Ctrl-C is a key, not a signal", "\x03", {3}},
      {"Backspace", "\x7f", {8}},
      {"Up (keypad mode)", "\033OA", {0, 72}},
      {"F1", "\033OP", {0, 59}},
      {"F10", "\033[21~", {0, 68}},
      {"Ctrl-F10", "\033[21;5~", {0, 103}},
      {"Alt-F10", "\033[21;3~", {0, 113}},
      {"Ctrl-Home", "\033[1;5H", {0, 119}},
      {"Ctrl-End", "\033[1;5F", {0, 117}},
      {"Alt-L", "\033l", {0, 38}},
      {"lone Esc", "\033", {27}},
      {"e acute in UTF-8", "\xc3\xa9", {130}},
  };
  for (const Case& c : cases) {
    Type(c.typed);
    EXPECT_EQ(Keys(), c.want) << c.what;
  }
}

TEST_F(PtyTerminal, WaitsEndAtTheirTimeLimitAndPollsDoNotWait) {
  // A limit of 0 makes one pass over what is already waiting. The 60 ms wait below takes a slice
  // of 50 ms and then one of about 10 ms.
  EXPECT_EQ(Keys(0), Bytes{});
  EXPECT_EQ(Keys(60), Bytes{});
}

TEST_F(PtyTerminal, DrawsGlyphsAndThenOnlyWhatChanged) {
  Screen s;
  // The three leading bytes are code page 437 line characters, expected below as UTF-8. Attribute
  // 0x1E is foreground 14 on background 1.
  s.WriteAt(1, 1, "\xD5\xCD\xB8 Hello", 0x1E);
  backend_.Present(s, 0x0607);
  std::string first = TakeOutput();
  EXPECT_NE(first.find("\u2552\u2550\u2555"), std::string::npos);  // the frame's top line
  EXPECT_NE(first.find("Hello"), std::string::npos);

  // Row 1 still equals the backend's copy of what it drew, so it is skipped and "Hello" must not
  // be sent again.
  s.WriteAt(1, 3, "World", 0x07);
  backend_.Present(s, 0x0607);
  std::string second = TakeOutput();
  EXPECT_NE(second.find("World"), std::string::npos);
  EXPECT_EQ(second.find("Hello"), std::string::npos);

  // With the same screen version and cursor shape, Present does not even call refresh, so not one
  // byte may appear.
  backend_.Present(s, 0x0607);
  EXPECT_EQ(TakeOutput(), "");
}

TEST_F(PtyTerminal, CursorShape2000HidesTheCursorAndShutdownShowsIt) {
  Screen s;
  // The first drawing makes the cursor visible; its output is discarded so that the next call
  // shows the change to hidden alone.
  backend_.Present(s, 0x0607);
  TakeOutput();
  backend_.Present(s, 0x2000);
  EXPECT_NE(TakeOutput().find("\033[?25l"), std::string::npos);
  backend_.Shutdown();
  EXPECT_NE(TakeOutput().find("\033[?25h"), std::string::npos);
  backend_.Shutdown();  // a second time does nothing
}

TEST_F(PtyTerminal, ATuneRingsTheBellOnce) {
  Screen s;
  backend_.Present(s, 0x0607);
  TakeOutput();
  // The refusal beep: two notes without silence between them.
  backend_.Sound(880);
  backend_.Delay(100);
  // The 100 ms delay is longer than the 50 ms bell gap, so what keeps this note silent is that the
  // first tone is still sounding.
  backend_.Sound(440);
  backend_.Delay(100);
  backend_.NoSound();
  std::string out = TakeOutput();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), 1) << out;
  // Bell rings regardless of the gap and of any tone, unlike Sound.
  backend_.Bell();
  out = TakeOutput();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\a'), 1);
}

TEST(TerminalUsableTest, RedirectedOutputIsRefusedWithAReason) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // The child can replace its standard descriptors without disturbing the test runner.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int null_fd = open("/dev/null", O_RDWR);
    dup2(null_fd, STDIN_FILENO);
    dup2(null_fd, STDOUT_FILENO);
    std::string why;
    bool usable = TerminalUsable(&why);
    ssize_t ignored = write(fds[1], why.data(), why.size());
    (void)ignored;
    // _exit ends the child here without running the exit handlers it inherited or going on with
    // the remaining tests.
    _exit(usable ? 0 : 1);
  }
  // The parent must close its own write end, or the read loop below would never see the end of the
  // pipe.
  close(fds[1]);
  std::string why;
  char buf[256];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) why.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_NE(why.find("needs a terminal"), std::string::npos) << why;
}

}  // namespace

TEST_F(PtyTerminal, APictureIsDrawnAfterTheCellsAndAgainAfterAFullRedraw) {
  Screen s;
  s.WriteAt(1, 1, "Sheet 1 of 3, front", 0x07);
  backend_.Present(s, 0x2000);
  TakeOutput();
  PictureOverlay picture;
  picture.col = 11;
  picture.row = 2;
  picture.cols = 60;
  picture.rows = 23;
  picture.show = [](int, int) { return std::string("<PICTURE>"); };
  backend_.SetPicture(&picture);
  backend_.Present(s, 0x2000);
  // Cursor saved, moved to the corner, the picture, the cursor back.
  EXPECT_NE(TakeOutput().find("\0337\033[2;11H<PICTURE>\0338"), std::string::npos);
  // The picture counts as drawn until a full redraw or another SetPicture, so an unchanged screen
  // sends nothing.
  backend_.Present(s, 0x2000);
  EXPECT_EQ(TakeOutput(), "");
  // A sixel picture has no removal of its own: the terminal is cleared and
  // every cell drawn again, without it.
  backend_.SetPicture(nullptr);
  // SetPicture only marks the screen for clearing; this Present carries it out.
  backend_.Present(s, 0x2000);
  const std::string redrawn = TakeOutput();
  EXPECT_NE(redrawn.find("\033[H\033[2J"), std::string::npos);
  EXPECT_NE(redrawn.find("Sheet 1 of 3, front"), std::string::npos);
  EXPECT_EQ(redrawn.find("<PICTURE>"), std::string::npos);
  // One that has one (kitty) is taken away by it.
  picture.remove = "<GONE>";
  // The backend keeps its own copy of the overlay, so the removal text has to be set before this
  // call.
  backend_.SetPicture(&picture);
  backend_.Present(s, 0x2000);
  TakeOutput();
  // The removal text is written at once, without waiting for a Present.
  backend_.SetPicture(nullptr);
  EXPECT_NE(TakeOutput().find("<GONE>"), std::string::npos);
}
