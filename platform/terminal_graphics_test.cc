#include "platform/terminal_graphics.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/picture_sequences.h"
#include "tests/program_test.h"
#include "tests/pseudo_terminal.h"

namespace {

// The terminal the tests run in says nothing here.
class TerminalGraphicsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    for (const char* name : {"TMUX", "KITTY_WINDOW_ID", "TERM_PROGRAM"}) unsetenv(name);
  }
};

TEST_F(TerminalGraphicsTest, TheAnswersChooseKittySixelOrCells) {
  struct Case {
    const char* replies;
    Graphics want;
  };
  const Case cases[] = {
      // kitty: its OK comes before the device attributes.
      {"\x1b_Gi=31;OK\x1b\\\x1b[?62;c", Graphics::kKitty},
      // xterm -ti vt340, foot: 4 among the attributes.
      {"\x1b[?63;1;2;4;6;9;15;22c", Graphics::kSixel},
      {"\x1b[6;20;10t\x1b[?62;4c", Graphics::kSixel},
      // A class of 4 is no sixel; 42 is not 4.
      {"\x1b[?4;6c", Graphics::kCells},
      {"\x1b[?62;42;22c", Graphics::kCells},
      // kitty refusing the query, tmux, nothing at all.
      {"\x1b_Gi=31;ENOTSUPPORTED\x1b\\\x1b[?62;c", Graphics::kCells},
      {"\x1b[?1;2c", Graphics::kCells},
      {"", Graphics::kCells},
  };
  for (const Case& c : cases) EXPECT_EQ(GraphicsFromReplies(c.replies), c.want) << c.replies;
}

TEST_F(TerminalGraphicsTest, TheCellSizeComesFromItsReply) {
  int w = 0, h = 0;
  EXPECT_TRUE(CellSizeFromReplies("\x1b_Gi=31;OK\x1b\\\x1b[6;19;9t\x1b[?62c", &w, &h));
  EXPECT_EQ(w, 9);
  EXPECT_EQ(h, 19);
  EXPECT_FALSE(CellSizeFromReplies("\x1b[6;19t", &w, &h));
  EXPECT_FALSE(CellSizeFromReplies("\x1b[6;0;0t", &w, &h));
}

TEST_F(TerminalGraphicsTest, TheEnvironmentForcesTheChoiceWithoutAsking) {
  // Descriptors that are no terminal: a choice that asked would find nothing.
  for (auto [value, want] : {std::pair{"kitty", Graphics::kKitty},
                             {"sixel", Graphics::kSixel},
                             {"cells", Graphics::kCells}}) {
    setenv("QUIRETTE_GRAPHICS", value, 1);
    SetTerminalGraphics(Graphics::kCells);
    ChooseGraphics(-1, -1);
    EXPECT_EQ(TerminalGraphics(), want) << value;
  }
  unsetenv("QUIRETTE_GRAPHICS");
  setenv("TERM", "xterm-kitty", 1);
  ChooseGraphics(-1, -1);
  EXPECT_EQ(TerminalGraphics(), Graphics::kKitty);
  // Inside tmux the outer terminal's name says nothing of what tmux shows.
  setenv("TMUX", "/tmp/tmux-0/default,1,0", 1);
  ChooseGraphics(-1, -1);
  EXPECT_EQ(TerminalGraphics(), Graphics::kCells);
  unsetenv("TMUX");
}

// The terminal asked through a pseudo terminal that answers as kitty, as a
// sixel terminal, or not at all.
TEST_F(TerminalGraphicsTest, TheTerminalIsAskedAndItsAnswerChooses) {
  struct Case {
    const char* answer;  // nullptr: no answer
    Graphics want;
  };
  for (const Case& c :
       {Case{"\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", Graphics::kKitty},
        Case{"\x1b[6;20;10t\x1b[?63;4c", Graphics::kSixel}, Case{nullptr, Graphics::kCells}}) {
    PseudoTerminal pty;
    bool answered = false;
    ASSERT_TRUE(pty.Open([&](const std::string& all) {
      if (c.answer && !answered && all.find("\x1b[c") != std::string::npos) {
        answered = true;
        ASSERT_EQ(write(pty.master(), c.answer, std::strlen(c.answer)),
                  static_cast<ssize_t>(std::strlen(c.answer)));
      }
    }));
    ChooseGraphics(pty.slave(), pty.slave());
    EXPECT_EQ(TerminalGraphics(), c.want) << (c.answer ? c.answer : "no answer");
    pty.Close();
  }
}

TEST_F(TerminalGraphicsTest, KittyChunksCarryThePngInBase64) {
  EXPECT_EQ(Base64(""), "");
  EXPECT_EQ(Base64("f"), "Zg==");
  EXPECT_EQ(Base64("fo"), "Zm8=");
  EXPECT_EQ(Base64("foo"), "Zm9v");
  EXPECT_EQ(KittyShow("foo", 60, 23), "\x1b_Ga=T,f=100,q=2,C=1,i=4176,c=60,r=23,m=0;Zm9v\x1b\\");
  // 4096 base64 digits a chunk; the last says m=0.
  const std::string shown = KittyShow(std::string(4000, 'x'), 1, 1);
  const std::string first = "\x1b_Ga=T,f=100,q=2,C=1,i=4176,c=1,r=1,m=1;";
  ASSERT_EQ(shown.substr(0, first.size()), first);
  EXPECT_EQ(shown.substr(first.size() + 4096, 9), "\x1b\\\x1b_Gm=0;");
  EXPECT_EQ(shown.size(), first.size() + 4096 + 9 + 1240 + 2);
  EXPECT_EQ(KittyRemove(), "\x1b_Ga=d,d=I,q=2,i=4176\x1b\\");
}

}  // namespace
