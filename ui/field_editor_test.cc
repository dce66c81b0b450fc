#include "ui/field_editor.h"

#include <string>
#include <vector>

#include "tests/ui_fixture.h"

namespace {

constexpr int X = 0x100;  // marks an extended key: X | scan code

const KeySet kExits{KeyTab, KeyEnter, KeyEsc, KeyUp, KeyDown, KeyF1, KeyF2};

class FieldEditorTest : public UiTest {
 protected:
  void Script(const std::vector<int>& presses) {
    for (int p : presses) {
      if (p & X)
        keys.PressExtended(static_cast<uint8_t>(p & 0xFF));
      else
        keys.Press(static_cast<uint8_t>(p));
    }
  }
};

struct EditCase {
  const char* name;
  std::string start;
  std::size_t storage;
  int width;
  std::vector<int> presses;
  std::string result;
  int beeps;
};

TEST_F(FieldEditorTest, KeysChangeTheTextAsTheyShould) {
  const std::string forty = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
  const std::string sixty = forty + "0123456789012345678_";
  const std::string eighty = sixty + "ZYXWVUTSRQPONMLKJIHG";
  const EditCase cases[] = {
      {"full field loses its last char", "N", 1, 1, {X | ScanHome, 'Y', KeyEnter}, "Y", 0},
      {"typing at the width is refused", "N", 1, 1, {'Y', 'Y', KeyEnter}, "Y", 1},
      {"insert in a full 40-wide field",
       forty,
       80,
       40,
       {X | ScanRight, X | ScanRight, X | ScanRight, X | ScanRight, X | ScanRight, 'x', KeyEnter},
       "abcdex" + forty.substr(5, 34),
       0},
      {"ctrl-y at the start empties", "hello", 80, 40, {25, KeyEnter}, "", 0},
      {"ctrl-y cuts from the cursor",
       "hello",
       80,
       40,
       {X | ScanRight, X | ScanRight, 25, KeyTab},
       "he",
       0},
      {"del at the end is silent", "ab", 80, 10, {X | ScanEnd, X | ScanDel, KeyEnter}, "ab", 0},
      {"right at the end beeps", "ab", 80, 10, {6, X | ScanRight, KeyEnter}, "ab", 1},
      {"left and backspace at the start beep", "ab", 80, 10, {X | ScanLeft, 8, KeyEnter}, "ab", 2},
      {"del and ctrl-g delete under the cursor",
       "abcd",
       80,
       10,
       {X | ScanDel, 7, KeyEnter},
       "cd",
       0},
      {"backspace and ctrl-backspace",
       "abcd",
       80,
       10,
       {X | ScanEnd, 8, X | ScanLeft, 127, KeyEnter},
       "ac",
       0},
      {"ctrl-a and ctrl-f move to the ends", "bc", 80, 10, {1, 'a', 6, 'd', KeyEnter}, "abcd", 0},
      {"left then insert", "ac", 80, 10, {6, X | ScanLeft, 'b', KeyEnter}, "abc", 0},
      {"keys not handled nor exits beep",
       "ab",
       80,
       10,
       {X | ScanF9, X | ScanPgUp, X | ScanF10, 2, 200, KeyEnter},
       "ab",
       5},
      {"unknown extended keys are refused, not typed",
       "ab",
       80,
       10,
       {X | ScanIns, X | ScanAltD, KeyEnter},
       "ab",
       2},
      {"a typed 235 acts as Right", "ab", 80, 10, {235, 'x', KeyEnter}, "axb", 0},
      {"a long text takes inserts left of the width",
       sixty,
       80,
       40,
       {'#', KeyEnter},
       "#" + sixty,
       0},
      {"a long text never grows past its storage",
       eighty,
       80,
       40,
       {'#', KeyEnter},
       "#" + eighty.substr(0, 79),
       0},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    keys.tones.clear();
    Script(c.presses);
    std::string text = c.start;
    uint8_t key = EditFieldText(text, c.storage, c.width, 5, 3, 7, 0, kExits);
    EXPECT_EQ(text, c.result);
    EXPECT_EQ(Beeps(), c.beeps);
    EXPECT_TRUE(kExits.Contains(key));
    EXPECT_FALSE(keys.KeysLeft());
  }
}

TEST_F(FieldEditorTest, TakesTheCharactersATerminalTypesBeyondAscii) {
  // e acute, n tilde and the degree sign as the terminal backend delivers
  // them; a line-drawing cell is refused.
  // The plus-minus sign shares its cell with F1, an exit key here.
  Script({0x82, 0xA4, X | 0xF8, X | 0xF1, 0xC8, KeyEnter});
  std::string text;
  EXPECT_EQ(EditFieldText(text, 80, 10, 1, 1, 7, 0, kExits), KeyEnter);
  EXPECT_EQ(text, "\x82\xA4\xF8\xF1");
  EXPECT_EQ(Cells(1, 1, 4), "\x82\xA4\xF8\xF1");
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(FieldEditorTest, ErrorBeepIsTwoTonesThenSilence) {
  ErrorBeep();
  ASSERT_EQ(keys.tones.size(), 3u);
  EXPECT_EQ(keys.tones[0].hz, 880);
  EXPECT_EQ(keys.tones[0].ms, 100);
  EXPECT_EQ(keys.tones[1].hz, 440);
  EXPECT_EQ(keys.tones[1].ms, 100);
  EXPECT_EQ(keys.tones[2].hz, 0);
}

TEST_F(FieldEditorTest, ReturnsTheExitKeyAndLeavesTheFieldInNormalColours) {
  Script({'a', X | ScanF2});
  std::string text;
  EXPECT_EQ(EditFieldText(text, 80, 4, 10, 5, 7, 0, kExits), KeyF2);
  EXPECT_EQ(Cells(10, 5, 5), "a    ");
  for (int col = 10; col < 14; ++col) EXPECT_EQ(Attr(col, 5), 0x07);
  EXPECT_EQ(console::screen().TextAttr(), 0x07);
}

TEST_F(FieldEditorTest, EditsInReverseColoursWithTheCursorAtPos) {
  // Run out of keys mid-edit to look at the field while it is being edited.
  Script({'a', 'b', 'c', X | ScanLeft});
  std::string text = "xyz";
  EXPECT_THROW(EditFieldText(text, 80, 6, 10, 5, 7, 0, kExits), KeyScriptExhausted);
  EXPECT_EQ(Cells(10, 5, 7), "abcxyz ");
  for (int col = 10; col < 16; ++col) EXPECT_EQ(Attr(col, 5), 0x70);
  EXPECT_EQ(Attr(16, 5), 0x07);
  EXPECT_EQ(console::screen().CursorColumn(), 12);
  EXPECT_EQ(console::screen().CursorRow(), 5);
}

TEST_F(FieldEditorTest, ShorteningKeysBlankTheCellsTheTextLeft) {
  Script({X | ScanEnd, 8, X | ScanHome, X | ScanDel});
  std::string text = "abcd";
  EXPECT_THROW(EditFieldText(text, 80, 10, 1, 1, 7, 0, kExits), KeyScriptExhausted);
  EXPECT_EQ(Cells(1, 1, 5), "bc   ");

  console::Reset();
  Script({X | ScanRight, 25});
  text = "abcd";
  EXPECT_THROW(EditFieldText(text, 80, 10, 1, 1, 7, 0, kExits), KeyScriptExhausted);
  EXPECT_EQ(Cells(1, 1, 5), "a    ");
}

TEST_F(FieldEditorTest, UpperVariantShowsAndStoresUpperCase) {
  Script({'y', KeyEnter});
  Text<1> answer;
  EXPECT_EQ(EditFieldUpper(answer, 1, 32, 8, 7, 0, kExits), KeyEnter);
  EXPECT_EQ(answer.view(), "Y");
  EXPECT_EQ(Cells(32, 8, 1), "Y");
  EXPECT_EQ(Attr(32, 8), 0x07);
  EXPECT_EQ(console::WhereX(), 33);

  Script({'c', ':', '\\', 'f', '*', '.', '?', '?', 'l', KeyEnter});
  Text<30> mask;
  EditFieldUpper(mask, 24, 5, 17, 7, 0, kExits);
  EXPECT_EQ(mask.view(), "C:\\F*.??L");
}

TEST_F(FieldEditorTest, ALongTextScrollsInItsFieldAndNeverWraps) {
  // 100 characters in a field of 40 at column 32: the field shows 40 of them
  // around the cursor, and nothing beyond it is written.
  std::string text;
  for (int i = 0; i < 100; ++i) text += static_cast<char>('0' + i % 10);
  const std::string start = text;
  Script({X | ScanEnd});
  EXPECT_THROW(EditFieldText(text, 255, 40, 32, 6, 7, 0, kExits), KeyScriptExhausted);
  EXPECT_EQ(Cells(32, 6, 40), start.substr(61, 39) + " ");
  EXPECT_EQ(console::screen().CursorColumn(), 71);
  EXPECT_EQ(console::screen().CursorRow(), 6);
  EXPECT_EQ(Cells(1, 7, 80), std::string(80, ' '));
  EXPECT_EQ(Cells(72, 6, 9), std::string(9, ' '));

  // Typing in the middle of the long text inserts there and drops nothing;
  // Home goes back to the start; the field at rest shows the first 40.
  console::Reset();
  text = start;
  Script({X | ScanEnd, X | ScanLeft, X | ScanLeft, 'x', X | ScanHome});
  EXPECT_THROW(EditFieldText(text, 255, 40, 32, 6, 7, 0, kExits), KeyScriptExhausted);
  EXPECT_EQ(text, start.substr(0, 98) + "x" + start.substr(98));
  EXPECT_EQ(Cells(32, 6, 40), text.substr(0, 40));
  EXPECT_EQ(console::screen().CursorColumn(), 32);

  console::Reset();
  text = start;
  Script({X | ScanEnd, 8, KeyEnter});
  EXPECT_EQ(EditFieldText(text, 255, 40, 32, 6, 7, 0, kExits), KeyEnter);
  EXPECT_EQ(text, start.substr(0, 99));
  EXPECT_EQ(Cells(32, 6, 40), start.substr(0, 40));
  EXPECT_EQ(Attr(32, 6), 0x07);
  EXPECT_EQ(Cells(1, 7, 80), std::string(80, ' '));

  // Deleting back to the width leaves the text as an ordinary field shows it.
  console::Reset();
  text = start.substr(0, 41);
  Script({X | ScanEnd, 8, X | ScanHome});
  EXPECT_THROW(EditFieldText(text, 255, 40, 32, 6, 7, 0, kExits), KeyScriptExhausted);
  EXPECT_EQ(Cells(32, 6, 41), start.substr(0, 40) + " ");
}

// A field that takes as much as its storage: typed or pasted (keys that are
// waiting already), a long name is kept whole and scrolls in the field, and
// an insert into a text as long as the field drops nothing.
TEST_F(FieldEditorTest, AFieldOfItsStorageTakesLongNamesWhole) {
  std::string path = "/home/user/";
  while (path.size() < 127) path += "deep/";
  path.resize(127);
  for (bool pasted : {false, true}) {
    SCOPED_TRACE(pasted ? "pasted" : "typed");
    console::Reset();
    keys.tones.clear();
    for (char c : path) {
      if (pasted)
        keys.PressAfterPolls(0, static_cast<uint8_t>(c));
      else
        keys.Press(static_cast<uint8_t>(c));
    }
    std::string text;
    EXPECT_THROW(EditFieldText(text, 4095, 40, 32, 6, 7, 0, kExits, FieldLength::kStorage),
                 KeyScriptExhausted);
    EXPECT_EQ(text, path);
    EXPECT_EQ(Cells(32, 6, 40), path.substr(88, 39) + " ");
    EXPECT_EQ(Cells(72, 6, 9), std::string(9, ' '));
    EXPECT_EQ(Beeps(), 0);
  }

  console::Reset();
  const std::string forty(40, 'a');
  Script({X | ScanHome, 'x', KeyEnter});
  std::string text = forty;
  EditFieldText(text, 4095, 40, 32, 6, 7, 0, kExits, FieldLength::kStorage);
  EXPECT_EQ(text, "x" + forty);
  EXPECT_EQ(Cells(32, 6, 41), "x" + forty.substr(0, 39) + " ");
}

// Refused keys of one burst share one beep, which waits for nothing; keys
// typed one by one are refused one beep each, as ever.
TEST_F(FieldEditorTest, ARefusedBurstBeepsOnceWithoutWaiting) {
  for (int i = 0; i < 30; ++i) keys.PressAfterPolls(0, 'z');
  std::string text(48, 'a');
  EXPECT_THROW(EditFieldText(text, 50, 40, 1, 1, 7, 0, kExits, FieldLength::kStorage),
               KeyScriptExhausted);
  EXPECT_EQ(text, "zz" + std::string(48, 'a'));  // typed at the start, where the cursor is
  EXPECT_EQ(Beeps(), 1);
  EXPECT_TRUE(keys.delays.empty());

  // After a burst the keyboard goes quiet: the next refused key beeps again.
  keys.tones.clear();
  for (int i = 0; i < 3; ++i) keys.PressAfterPolls(0, 0xC8);  // a line-drawing cell: refused
  keys.Press(0xC8);
  keys.Press(KeyEnter);
  text = "ab";
  EXPECT_EQ(EditFieldText(text, 80, 10, 1, 1, 7, 0, kExits), KeyEnter);
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(Beeps(), 2);
}

TEST_F(FieldEditorTest, SmallRoutines) {
  EXPECT_EQ(RepeatChar(' ', -3), "");
  EXPECT_EQ(RepeatChar(' ', 70), std::string(70, ' '));
  EXPECT_EQ(RepeatChar('-', 200).size(), 80u);

  std::string s = "c:\\fonts\\*.??l äz09";
  UpperCaseText(s);
  EXPECT_EQ(s, "C:\\FONTS\\*.??L äZ09");

  struct YesCase {
    std::vector<int> presses;
    bool yes;
  };
  const YesCase yes[] = {
      {{'y'}, true}, {{'Y'}, true}, {{'n'}, false}, {{KeyEnter}, false}, {{X | ScanF1}, false}};
  for (const YesCase& c : yes) {
    Script(c.presses);
    EXPECT_EQ(ReadYesKey(), c.yes);
    EXPECT_FALSE(keys.KeysLeft());
  }
}

TEST_F(FieldEditorTest, BottomLineIsCentredAndScrollsNothing) {
  console::Window(1, 1, 80, 24);
  console::screen().WriteAt(1, 1, "top row", 0x07);
  std::string msg(49, 'm');
  ShowBottomLine(msg);
  EXPECT_EQ(console::screen().RowText(25), std::string(15, ' ') + msg + std::string(16, ' '));
  EXPECT_EQ(Cells(1, 1, 7), "top row");
}

}  // namespace
