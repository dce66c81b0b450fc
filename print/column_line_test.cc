#include "print/column_line.h"

#include <gtest/gtest.h>

#include "tests/program_test.h"

namespace {

class ColumnLineTest : public ProgramTest {};

TEST_F(ColumnLineTest, InPc8EveryColumnIsOneCellAsEver) {
  ColumnLine line(false);
  line.AppendText("Résumé 中.txt");  // shown as its code page 437 cells
  line.PadTo(15);
  EXPECT_EQ(line.Bytes(), "R\x82sum\x82 ?.txt   ");
}

TEST_F(ColumnLineTest, InUtf8ColumnsCountByWidth) {
  ColumnLine line(true);
  line.AppendText("中文e\xCC\x81");  // two wide characters, e and a combining acute
  EXPECT_EQ(line.size(), 5u);
  EXPECT_EQ(line.Bytes(), "中文é");
  line.AppendCells("\xCD");  // a code page 437 cell in its character
  EXPECT_EQ(line.Bytes(), "中文é═");
  line.CutTo(3);  // through the second wide character: a blank stands for it
  EXPECT_EQ(line.Bytes(), "中 ");
  line.CutTo(2);
  line.BlankLast();  // the second column of a wide character blanks the first
  EXPECT_EQ(line.Bytes(), "  ");
}

TEST_F(ColumnLineTest, ANameThatIsNotUtf8IsReadAsCodePage437) {
  ColumnLine line(true);
  line.AppendText("caf\x82");
  EXPECT_EQ(line.Bytes(), "café");
}

}  // namespace
