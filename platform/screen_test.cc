/*
 * Checks window wrapping and scrolling, control bytes, cursor limits and the saving of cells on
 * the screen model alone.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

TEST(ScreenTest, WritingWrapsAtTheWindowEdgeAndScrollsAtItsBottom) {
  Screen s;
  s.SetWindow(8, 1, 80, 2);
  // Columns 8 to 80 are 73 cells, so the 73rd character fills the row and already wraps the
  // cursor.
  s.Write(std::string(73, 'a'));
  EXPECT_EQ(s.WhereX(), 1);
  EXPECT_EQ(s.WhereY(), 2);
  s.Write(std::string(73, 'b'));
  // The second row's wrap scrolled the window: row 1 holds the b's now.
  EXPECT_EQ(s.Text(8, 1, 73), std::string(73, 'b'));
  EXPECT_EQ(s.Text(8, 2, 73), std::string(73, ' '));
  EXPECT_EQ(s.Text(1, 1, 7), std::string(7, ' '));
}

TEST(ScreenTest, ControlBytesMoveTheCursor) {
  Screen s;
  s.Write("abc\b");
  EXPECT_EQ(s.WhereX(), 3);
  s.Write("\r");
  EXPECT_EQ(s.WhereX(), 1);
  s.Write("\n\a");
  EXPECT_EQ(s.WhereY(), 2);
  EXPECT_EQ(s.WhereX(), 1);
  EXPECT_EQ(s.RowText(1).substr(0, 3), "abc");
}

TEST(ScreenTest, GotoOutsideTheWindowIsIgnored) {
  Screen s;
  s.SetWindow(10, 5, 20, 10);
  s.GotoXY(3, 2);
  // Column 12 would be absolute 21, past the right edge at 20, so the position from the call
  // before stays.
  s.GotoXY(12, 1);
  EXPECT_EQ(s.CursorColumn(), 12);
  EXPECT_EQ(s.CursorRow(), 6);
}

TEST(ScreenTest, SaveAndRestoreGiveBackEveryCell) {
  Screen s;
  s.SetTextAttr(0x9F);
  s.Write("hello");
  auto saved = s.SaveCells();
  s.ClearWindow();
  s.RestoreCells(saved);
  EXPECT_EQ(s.At(1, 1).ch, 'h');
  EXPECT_EQ(s.At(1, 1).attr, 0x9F);
}
