// A fresh run on the headless console: a blank screen and a scripted
// keyboard, for tests of the forms and the field editor.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/console.h"
#include "platform/headless_backend.h"
#include "platform/printer.h"
#include "tests/capture_sink.h"
#include "settings/settings.h"
#include "tests/program_test.h"
#include "platform/keys.h"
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

  HeadlessBackend keys;
  std::string printed;
};
