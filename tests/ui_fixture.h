// A fresh run on the headless console: a blank screen and a scripted
// keyboard, for tests of the forms and the field editor.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/headless_backend.h"
#include "platform/keys.h"
#include "settings/settings.h"
#include "sink/printer.h"
#include "tests/capture_sink.h"
#include "tests/program_test.h"
#include "ui/screen_stack.h"

class UiTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    console::SetBackend(&keys);
    CapturePrinter(&printed);
  }

  // The refusal beeps sounded so far (880 Hz then 440 Hz each).
  int Beeps() const {
    int n = 0;
    for (const auto& t : keys.tones) n += t.hz == 880;
    return n;
  }
  static std::string Cells(int col, int row, int count) {
    return console::screen().Text(col, row, count);
  }
  static uint8_t Attr(int col, int row) { return console::screen().At(col, row).attr; }
  static void ExpectCursor(int col, int row) {
    EXPECT_EQ(console::screen().CursorColumn(), col);
    EXPECT_EQ(console::screen().CursorRow(), row);
  }
  // The options forms: the left part of a row, up to the panel's frame, and
  // a row of the "Valid Selections" panel, each without its trailing blanks.
  static std::string FormLeft(int row) { return Trimmed(Cells(5, row, 24)); }
  static std::string Panel(int row) { return Trimmed(Cells(33, row, 37)); }
  static std::string Trimmed(const std::string& s) {
    std::size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? "" : s.substr(0, end + 1);
  }

  HeadlessBackend keys;
  std::string printed;
};
