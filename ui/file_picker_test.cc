/*
 * Checks sorting and shortening directly, then runs the whole picker on scripted keys. Pick queues
 * the arrows and the closing key first, because PickFile returns only once it has read Enter or
 * Esc. The screens recorded in keys.waits show what stood there while the picker waited, which is
 * gone by the time it returns. Screen positions count from 1: the frame's corner is at column 8,
 * row 1, and the list begins at column 9, row 2.
 */
#include "ui/file_picker.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "tests/picker_fixture.h"
#include "ui/cursor_shape.h"
#include "platform/keys.h"

namespace {

// The formats pad with zeros so that name order equals number order: F09 comes before F10.
std::string Numbered(const char* format, int n) {
  char name[32];
  std::snprintf(name, sizeof name, format, n);
  return name;
}

TEST(FileListSortTest, ByNameAndByExtension) {
  struct Case {
    bool by_extension;
    std::vector<std::string> in, sorted;
  } cases[] = {
      {false, {"AB.TXT", "A.TXT"}, {"A.TXT", "AB.TXT"}},
      {false, {"b.txt", "C.TXT", "a.TXT"}, {"a.TXT", "b.txt", "C.TXT"}},  // as upper case
      {true, {"AAAAAAAA.XYZ", "ZZZZZZZZ.ABC"}, {"ZZZZZZZZ.ABC", "AAAAAAAA.XYZ"}},
      {true, {"C.R1L", "A.R1L", "B.R1L"}, {"A.R1L", "B.R1L", "C.R1L"}},
      // Short names have no characters 10 to 12: their key is the name.
      {true, {"LINEPRIN.R1L", "B.R1P"}, {"B.R1P", "LINEPRIN.R1L"}},
      {true, {"x2.r1l", "X2.R1L", "x1.R1L"}, {"x1.R1L", "x2.r1l", "X2.R1L"}},  // stable
  };
  for (const Case& c : cases) {
    FileNameList list;
    int n = 0;
    // Filled from entry 1, as the sorts expect; entry 0 stays empty.
    for (const auto& name : c.in) list.names[++n] = name;
    c.by_extension ? SortByExtension(list, n) : SortByName(list, n);
    std::vector<std::string> got;
    for (int i = 1; i <= n; ++i) got.push_back(list.names[i].str());
    // The comparison is exact in case, which is what shows that x2.r1l and X2.R1L, equal as keys,
    // kept their order.
    EXPECT_EQ(got, c.sorted) << c.in[0];
  }
}

TEST(FileListSortTest, DisplayNamesAreShortenedNotTheNames) {
  EXPECT_EQ(DisplayName("NOTES.TXT"), "NOTES.TXT");
  // Twelve characters are the limit and stay whole; one more would cost the twelfth its place to
  // "~".
  EXPECT_EQ(DisplayName("123456789012"), "123456789012");
  EXPECT_EQ(DisplayName("a long name for a file.txt"), "a long name~");
  EXPECT_EQ(DisplayName("bell\a\nname"), "bell??name");
}

class FilePickerTest : public PickerFixture {
 protected:
  std::string Pick(const std::string& mask, std::initializer_list<uint8_t> scans, uint8_t end) {
    for (uint8_t s : scans) keys.PressExtended(s);
    keys.Press(end);
    return PickFile(mask);
  }
};

TEST_F(FilePickerTest, TenNamesInFourColumnsOfThreeRows) {
  // Made in falling order, so the order of creation cannot pass for a sorted list.
  for (int i = 10; i >= 1; --i) dir.File(Numbered("F%02d.TXT", i));
  EXPECT_EQ(Pick(dir.Prefix() + "*.TXT", {}, KeyEnter), dir.Prefix() + "F01.TXT");
  const Screen& s = keys.waits.at(0).screen;
  // The frame is 65 columns wide and the title 19, so the title starts at 8 + (64 - 19) / 2 = 30.
  // That leaves 21 bars before it and 23 after.
  EXPECT_EQ(s.Text(8, 1, 65), "\xd5" + std::string(21, '\xcd') + "[ Available Files ]" +
                                  std::string(23, '\xcd') + "\xb8");
  // Names run down the columns, so the top row holds entries 1, 4, 7 and 10. The third row ends
  // after 9, as there is no entry 12.
  EXPECT_EQ(s.Text(9, 2, 60), "F01.TXT        F04.TXT        F07.TXT        F10.TXT        ");
  EXPECT_EQ(s.Text(9, 4, 60), "F03.TXT        F06.TXT        F09.TXT                       ");
  EXPECT_EQ(s.At(8, 5).ch, 212);     // the frame ends on row rows + 2
  EXPECT_EQ(s.At(9, 2).attr, 0x70);  // the highlight
  // The bar covers the entry's 14 cells, columns 9 to 22. Column 23 is the gap and 24 begins the
  // next entry, in plain colours.
  EXPECT_EQ(s.At(22, 2).attr, 0x70);
  EXPECT_EQ(s.At(24, 2).attr, 0x07);
  EXPECT_EQ(s.RowText(6), std::string(80, ' '));
}

TEST_F(FilePickerTest, MovesStopAtTheEdges) {
  for (int i = 1; i <= 10; ++i) dir.File(Numbered("F%02d.TXT", i));
  // With 3 rows, Down and Right lead from 1 to 2 to 5. From 8, Right would need entry 11 and
  // stays. Three times Right reaches 10, and Left goes back to 7.
  struct Case {
    std::initializer_list<uint8_t> scans;
    const char* chosen;
  } cases[] = {
      {{ScanDown, ScanRight}, "F05.TXT"},
      {{ScanDown, ScanDown, ScanDown, ScanDown, ScanDown, ScanDown, ScanDown, ScanRight},
       "F08.TXT"},
      {{ScanRight, ScanRight, ScanRight, ScanLeft}, "F07.TXT"},
      {{ScanRight, ScanRight, ScanRight, ScanRight, ScanDown}, "F10.TXT"},
      {{ScanUp, ScanLeft}, "F01.TXT"},
      {{ScanDown, ScanDown, ScanDown, ScanF1, ScanHome, ScanPgDn}, "F04.TXT"},  // others ignored
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pick(dir.Prefix() + "F*.TXT", c.scans, KeyEnter), dir.Prefix() + c.chosen);
}

TEST_F(FilePickerTest, EnterGivesTheRealNameEscGivesNothingAndTheScreenComesBack) {
  dir.File("Notes.txt");
  dir.File("a long name for a file.txt");
  // Counts as hidden, so the row checked below has no place for it.
  dir.File(".secret.txt");
  dir.Dir("Letters.TXT");
  // Gives the screen some content and the cursor a place away from the corner, so that restoring
  // can be told from clearing.
  console::Write("underneath");
  console::GotoXY(5, 7);
  Screen before = console::screen();

  EXPECT_EQ(Pick(dir.Prefix() + "*.TXT", {ScanDown, ScanDown}, KeyEnter),
            dir.Prefix() + "Notes.txt");
  const Screen& open = keys.waits.at(0).screen;
  EXPECT_EQ(open.Text(9, 2, 60), "a long name~   Letters.TXT    Notes.txt                     ");
  EXPECT_EQ(keys.waits.at(0).cursor_shape, 0x2000);
  EXPECT_EQ(console::CursorShape(), SavedCursorShape());
  EXPECT_EQ(console::screen().SaveCells(), before.SaveCells());
  EXPECT_EQ(console::screen().WindowBottom(), 24);
  // The cells come back but the cursor does not return to (5, 7): setting the window after the
  // restore puts it in the corner.
  EXPECT_EQ(console::WhereX(), 1);
  EXPECT_EQ(console::WhereY(), 1);
  EXPECT_EQ(ScreenDepth(), 0);

  // A subdirectory is chosen like a file; Esc throws any choice away.
  EXPECT_EQ(Pick(dir.Prefix() + "*.TXT", {ScanRight}, KeyEnter), dir.Prefix() + "Letters.TXT");
  EXPECT_EQ(Pick(dir.Prefix() + "*.TXT", {ScanRight}, KeyEsc), "");
  EXPECT_EQ(console::CursorShape(), SavedCursorShape());

  // A mask without a directory must give a bare name, which needs the files in the current
  // directory. The old one is set again before the check.
  auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  std::string bare = Pick("NOTE?.TXT", {}, KeyEnter);
  std::filesystem::current_path(old);
  EXPECT_EQ(bare, "Notes.txt");
}

TEST_F(FilePickerTest, NothingFoundShowsAnErrorBoxForTwoSeconds) {
  dir.File("A.TXT");
  struct Case {
    // The comparison skips the first character. It is a literal of its own because a "D" right
    // after \xd5 would be read as another hex digit.
    std::string mask, message;
  } cases[] = {
      {dir.Prefix() + "missing/*.TXT",
       "\xd5"
       "Directory not found \xb3"},
      {dir.Prefix() + "*.DOC",
       "\xd5"
       "  File not found    \xb3"},
  };
  for (const Case& c : cases) {
    // Both cases share one fixture, so the records of the first must go; the bells are compared
    // with a count taken beforehand instead.
    keys.waits.clear();
    keys.delays.clear();
    int bells = keys.bells;
    EXPECT_EQ(PickFile(c.mask), "");
    // No key is pressed here: the one recorded wait is the delay with the box on show. ASSERT,
    // because the lines below index into the list.
    ASSERT_EQ(keys.waits.size(), 1u);
    EXPECT_EQ(keys.waits[0].screen.Text(30, 11, 22).substr(1), c.message.substr(1)) << c.mask;
    EXPECT_EQ(keys.waits[0].screen.At(30, 10).ch, 213);
    EXPECT_EQ(keys.delays, std::vector<int>{2000});
    EXPECT_EQ(keys.bells, bells + 1);
    EXPECT_EQ(console::screen().RowText(11), std::string(80, ' '));
    EXPECT_EQ(console::screen().WindowBottom(), 24);
    EXPECT_EQ(console::CursorShape(), SavedCursorShape());
    EXPECT_EQ(ScreenDepth(), 0);
  }
}

TEST_F(FilePickerTest, ALongListScrollsInsideTheScreen) {
  for (int i = 1; i <= 150; ++i) dir.File(Numbered("N%03d.TXT", i));
  std::initializer_list<uint8_t> down29 = {
      ScanDown, ScanDown, ScanDown, ScanDown, ScanDown, ScanDown, ScanDown, ScanDown,
      ScanDown, ScanDown, ScanDown, ScanDown, ScanDown, ScanDown, ScanDown, ScanDown,
      ScanDown, ScanDown, ScanDown, ScanDown, ScanDown, ScanDown, ScanDown, ScanDown,
      ScanDown, ScanDown, ScanDown, ScanDown, ScanDown};
  // 29 steps down from entry 1 lead to entry 30, and "." and ".." take the first two places, hence
  // N028.
  EXPECT_EQ(Pick(dir.Prefix() + "*.*", down29, KeyEnter), dir.Prefix() + "N028.TXT");
  // 152 entries with "." and "..": 38 rows, 23 of them shown, the frame ends on row 25.
  const Screen& first = keys.waits.front().screen;
  EXPECT_EQ(first.At(8, 25).ch, 212);
  // With 38 rows the columns begin at entries 1, 39, 77 and 115; less the two dot entries, those
  // are N037, N075 and N113.
  EXPECT_EQ(first.Text(9, 2, 60), ".              N037.TXT       N075.TXT       N113.TXT       ");
  EXPECT_EQ(first.Text(9, 24, 60), "N021.TXT       N059.TXT       N097.TXT       N135.TXT       ");
  // Entry 30 (N028) is list row 30: rows 8 to 30 are shown.
  const Screen& last = keys.waits.back().screen;
  EXPECT_EQ(last.Text(9, 2, 60), "N006.TXT       N044.TXT       N082.TXT       N120.TXT       ");
  EXPECT_EQ(last.Text(9, 24, 14), "N028.TXT      ");
  EXPECT_EQ(last.At(9, 24).attr, 0x70);
}

TEST_F(FilePickerTest, MoreThanTwoHundredMatchesKeepTheFirstTwoHundred) {
  for (int i = 1; i <= 205; ++i) dir.File(Numbered("M%03d.DAT", i));
  FileNameList list;
  // A marker in the unused entry, to show that the search leaves it alone.
  list.names[0] = "untouched";
  int count = 0;
  FindFiles(dir.Prefix() + "*.DAT", list, count);
  EXPECT_EQ(count, 200);
  EXPECT_EQ(list.names[1].str(), "M001.DAT");
  EXPECT_EQ(list.names[200].str(), "M200.DAT");
  EXPECT_EQ(list.names[0].str(), "untouched");
  // 200 names lie in 50 rows: the fourth column begins with entry 151.
  EXPECT_EQ(
      Pick(dir.Prefix() + "*.DAT", {ScanRight, ScanRight, ScanRight, ScanUp, ScanDown}, KeyEnter),
      dir.Prefix() + "M151.DAT");
}

}  // namespace

namespace {

TEST_F(FilePickerTest, NamesBeyondAsciiShowAsCharactersAndOpenAsTheyAre) {
  // Each of these takes three bytes in UTF-8 but one "?" on the screen, so the shown name cannot
  // serve to open the file.
  const std::string cjk = "\xE5\xB1\xA5\xE6\xAD\xB4.txt";  // two CJK characters
  dir.File("R\xC3\xA9sum\xC3\xA9.txt");
  dir.File(cjk);
  EXPECT_EQ(Pick(dir.Prefix() + "*.TXT", {ScanDown}, KeyEnter), dir.Prefix() + cjk);
  // The list inside its frame, from column 9: two names in one row.
  EXPECT_EQ(keys.Last().Text(9, 2, 29), "R\x82sum\x82.txt     ??.txt        ");
  // Each "?" of the mask has to match one character, although the accented letter is two bytes
  // long.
  EXPECT_EQ(Pick(dir.Prefix() + "R?SUM?.TXT", {}, KeyEnter),
            dir.Prefix() + "R\xC3\xA9sum\xC3\xA9.txt");
}

}  // namespace
