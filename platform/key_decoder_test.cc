#include "platform/key_decoder.h"

#include <curses.h>
#include <gtest/gtest.h>

namespace {

TermInput Ch(int c) { return {false, c, ""}; }
TermInput Code(int code, std::string name = "") { return {true, code, std::move(name)}; }

std::vector<uint8_t> Decode(const std::vector<TermInput>& burst) {
  std::deque<uint8_t> out;
  DecodeKeys(burst, out);
  return {out.begin(), out.end()};
}

using Bytes = std::vector<uint8_t>;

TEST(KeyDecoderTest, SingleInputsGiveThePcBytes) {
  struct Case {
    const char* what;
    TermInput in;
    Bytes want;
  };
  const Case cases[] = {
      {"letter", Ch('a'), {'a'}},
      {"Enter", Ch('\r'), {13}},
      {"Enter as LF", Ch('\n'), {13}},
      {"Backspace as DEL", Ch(127), {8}},
      {"Backspace key code", Code(KEY_BACKSPACE), {8}},
      {"Tab", Ch('\t'), {9}},
      {"Ctrl-C", Ch(3), {3}},
      {"Ctrl-@ is a whole extended key", Ch(0), {0, 3}},
      {"Ctrl-K", Ch(11), {11}},
      {"Ctrl-Y", Ch(25), {25}},
      {"F1", Code(KEY_F(1)), {0, 59}},
      {"F10", Code(KEY_F(10)), {0, 68}},
      {"Home", Code(KEY_HOME), {0, 71}},
      {"Up", Code(KEY_UP), {0, 72}},
      {"PgUp", Code(KEY_PPAGE), {0, 73}},
      {"Left", Code(KEY_LEFT), {0, 75}},
      {"Right", Code(KEY_RIGHT), {0, 77}},
      {"End", Code(KEY_END), {0, 79}},
      {"Down", Code(KEY_DOWN), {0, 80}},
      {"PgDn", Code(KEY_NPAGE), {0, 81}},
      {"Ins", Code(KEY_IC), {0, 82}},
      {"Del", Code(KEY_DC), {0, 83}},
      {"Shift-Tab", Code(KEY_BTAB), {0, 15}},
      {"Ctrl-F10", Code(KEY_F(34)), {0, 103}},
      {"Alt-F10", Code(KEY_F(58)), {0, 113}},
      {"Shift-F1", Code(KEY_F(13)), {0, 84}},
      {"Ctrl-Home", Code(600, "kHOM5"), {0, 119}},
      {"Ctrl-End", Code(601, "kEND5"), {0, 117}},
      {"Ctrl-PgUp", Code(602, "kPRV5"), {0, 132}},
      {"Ctrl-PgDn", Code(603, "kNXT5"), {0, 118}},
      {"e acute", Ch(0x00E9), {130}},
      {"pound", Ch(0x00A3), {156}},
      {"no such character", Ch(0x4E2D), {}},
      {"smiley glyph is not Ctrl-A", Ch(0x263A), {}},
      {"resize", Code(KEY_RESIZE), {}},
      {"F40 has no PC key", Code(KEY_F(40)), {}},
      {"unknown named key", Code(604, "kFOO"), {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode({c.in}), c.want) << c.what;
}

TEST(KeyDecoderTest, EscFollowedByALetterIsTheAltChord) {
  EXPECT_EQ(Decode({Ch(27), Ch('l')}), (Bytes{0, 38}));
  EXPECT_EQ(Decode({Ch(27), Ch('D')}), (Bytes{0, 32}));
  EXPECT_EQ(Decode({Ch(27), Ch('q')}), (Bytes{0, 16}));
  EXPECT_EQ(Decode({Ch(27), Ch('m')}), (Bytes{0, 50}));
  EXPECT_EQ(Decode({Ch(27), Ch('1')}), (Bytes{0, 120}));
  EXPECT_EQ(Decode({Ch(27), Code(KEY_F(10))}), (Bytes{0, 113}));
}

TEST(KeyDecoderTest, EscStandsAloneAtTheEndOfABurstOrBeforeAnotherKey) {
  EXPECT_EQ(Decode({Ch(27)}), (Bytes{27}));
  EXPECT_EQ(Decode({Ch(27), Ch(27)}), (Bytes{27, 27}));
  EXPECT_EQ(Decode({Ch(27), Ch(13)}), (Bytes{27, 13}));
  EXPECT_EQ(Decode({Ch(27), Code(KEY_UP)}), (Bytes{27, 0, 72}));
  EXPECT_EQ(Decode({Ch(27), Ch(27), Ch('x')}), (Bytes{27, 0, 45}));
}

// What a terminal sends as characters when its description lacks the key.
std::vector<TermInput> Chars(const std::string& text) {
  std::vector<TermInput> burst;
  for (char c : text) burst.push_back(Ch(static_cast<unsigned char>(c)));
  return burst;
}

TEST(KeyDecoderTest, ControlSequencesTheTerminalDescriptionLacksAreOneKey) {
  struct Case {
    const char* seq;
    Bytes want;
  };
  const Case cases[] = {
      {"\x1b[21;5~", {0, 103}},  // Ctrl-F10
      {"\x1b[21;3~", {0, 113}},  // Alt-F10
      {"\x1b[15;2~", {0, 88}},   // Shift-F5
      {"\x1b[1;5P", {0, 94}},    // Ctrl-F1
      {"\x1b[24~", {0, 134}},    // F12
      {"\x1b[1;5A", {0, 141}},   // Ctrl-Up
      {"\x1b[1;2D", {0, 75}},    // Shift-Left is Left
      {"\x1b[7~", {0, 71}},      // Home as rxvt sends it
      {"\x1b[3;5~", {0, 147}},   // Ctrl-Del
      {"\x1b[21;6~", {}},        // Ctrl-Shift-F10: no PC key
      {"\x1b[200~", {}},         // start of a paste
      {"\x1b[<0;3;4M", {}},      // a mouse report
      {"\x1b[", {}},             // cut off at the end of the burst
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(Chars(c.seq)), c.want) << c.seq + 1;
  // The keys around a sequence stay as they were.
  EXPECT_EQ(Decode(Chars("x\x1b[21;5~y\x1b")), (Bytes{'x', 0, 103, 'y', 27}));
  EXPECT_EQ(Decode(Chars("\x1b[2\r")), (Bytes{13}));
  auto cut = Chars("\x1b[2");
  cut.push_back(Code(KEY_UP));
  EXPECT_EQ(Decode(cut), (Bytes{0, 72}));
}

TEST(KeyDecoderTest, CharactersOfTheKeyCodeCellsComeAsExtendedKeys) {
  EXPECT_EQ(Decode({Ch(0x00B0)}), (Bytes{0, 248}));  // degree sign, not F8
  EXPECT_EQ(Decode({Ch(0x03A9)}), (Bytes{0, 234}));  // Omega, not Left
  EXPECT_EQ(Decode({Ch(0x00E9), Ch(0x2502)}), (Bytes{130, 179}));
  EXPECT_TRUE(IsUntypableCharacter(Ch(0x4E2D)));
  EXPECT_TRUE(IsUntypableCharacter(Ch(0x263A)));
  EXPECT_FALSE(IsUntypableCharacter(Ch(0x00E9)));
  EXPECT_FALSE(IsUntypableCharacter(Code(KEY_F(1))));
}

TEST(KeyDecoderTest, ShiftThreeSequencesAreReadWhole) {
  struct Case {
    const char* seq;
    Bytes want;
  };
  const Case cases[] = {
      {"\x1bOP", {0, 59}},    // F1
      {"\x1bOQ", {0, 60}},    // F2 as TERM=linux inside tmux delivers it
      {"\x1bOR", {0, 61}},    // F3
      {"\x1bOS", {0, 62}},    // F4
      {"\x1bOA", {0, 72}},    // Up in application cursor mode
      {"\x1bOB", {0, 80}},    // Down
      {"\x1bOC", {0, 77}},    // Right
      {"\x1bOD", {0, 75}},    // Left
      {"\x1bOH", {0, 71}},    // Home
      {"\x1bOF", {0, 79}},    // End
      {"\x1bOM", {13}},       // keypad Enter
      {"\x1bOq", {'1'}},      // keypad 1
      {"\x1bO5P", {0, 94}},   // Ctrl-F1 from older terminals
      {"\x1bO1;5Q", {0, 95}}, // Ctrl-F2
      {"\x1bOZ", {}},         // unknown: dropped whole
      {"\x1bO~", {}},
      {"\x1bO2", {}},         // cut off at the end of the burst
      {"\x1bO", {0, 24}},     // nothing follows: Alt-O
      {"\x1bo", {0, 24}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(Chars(c.seq)), c.want) << c.seq + 1;
  EXPECT_EQ(Decode(Chars("a\x1bOQb")), (Bytes{'a', 0, 60, 'b'}));
  // Alt-O followed by a key of its own.
  EXPECT_EQ(Decode({Ch(27), Ch('O'), Code(KEY_UP)}), (Bytes{0, 24, 0, 72}));
}

TEST(KeyDecoderTest, ABurstKeepsItsOrder) {
  EXPECT_EQ(Decode({Ch('a'), Code(KEY_LEFT), Ch(11), Ch('q')}), (Bytes{'a', 0, 75, 11, 'q'}));
}

TEST(KeyDecoderTest, CodePageRoundTripsTheUpperHalfAndShowsControlGlyphs) {
  for (int c = 128; c < 256; ++c)
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(c))), c) << c;
  EXPECT_EQ(Cp437ToUnicode(213), 0x2552);  // frame corners
  EXPECT_EQ(Cp437ToUnicode(205), 0x2550);
  EXPECT_EQ(Cp437ToUnicode(179), 0x2502);
  EXPECT_EQ(Cp437ToUnicode(3), 0x2665);
  EXPECT_EQ(Cp437ToUnicode(0), ' ');
  EXPECT_EQ(Cp437ToUnicode('A'), 'A');
}

// What a terminal description without the modified keys lets through as
// characters: never the Esc key, which would quit the job form.
TEST(KeyDecoderTest, ControlSequencesTheTerminalDidNotNameAreKeysOrNothing) {
  auto chars = [](std::string_view s) {
    std::vector<TermInput> burst;
    for (char c : s) burst.push_back(Ch(static_cast<unsigned char>(c)));
    return burst;
  };
  struct Case {
    const char* sequence;
    Bytes want;
  };
  const Case cases[] = {
      {"\x1b[21;5~", {0, 103}},  // Ctrl-F10
      {"\x1b[21;3~", {0, 113}},  // Alt-F10
      {"\x1b[11;2~", {0, 84}},   // Shift-F1
      {"\x1b[21~", {0, 68}},     // F10
      {"\x1b[1;5P", {0, 94}},    // Ctrl-F1
      {"\x1b[1;5H", {0, 119}},   // Ctrl-Home
      {"\x1b[A", {0, 72}},       // Up
      {"\x1b[5;5~", {0, 132}},   // Ctrl-PgUp
      {"\x1b[21;7~", {}},        // Ctrl-Alt-F10: no PC key
      {"\x1b[200~", {}},         // bracketed paste start
      {"\x1b[?1;2c", {}},        // a terminal's answer
      {"\x1b[21;5", {}},         // cut off at the end of the burst
      {"\x1b[21;5~x", {0, 103, 'x'}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(chars(c.sequence)), c.want) << c.sequence + 1;
  // A key code inside ends the sequence and still counts.
  EXPECT_EQ(Decode({Ch(27), Ch('['), Ch('2'), Code(KEY_UP)}), (Bytes{0, 72}));
}

}  // namespace
