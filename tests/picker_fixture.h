// Shared by the directory search, file picker, printer prompt and soft-font
// tests: a temporary directory of real files, and a headless console that
// keeps a copy of the screen at every wait, so a test can look at a pop-up
// that is gone again by the time the call returns.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/exit.h"
#include "platform/headless_backend.h"
#include "platform/screen.h"
#include "settings/settings.h"
#include "sink/printer.h"
#include "tests/capture_sink.h"
#include "tests/program_test.h"
#include "ui/screen_stack.h"

class RecordingBackend : public HeadlessBackend {
 public:
  struct Moment {
    Screen screen;
    uint16_t cursor_shape;
  };
  void FetchKeys(std::deque<uint8_t>& queue, int timeout_ms) override {
    if (timeout_ms != 0) waits.push_back({console::screen(), console::CursorShape()});
    if (timeout_ms == 0) polls.push_back(console::screen());
    HeadlessBackend::FetchKeys(queue, timeout_ms);
  }
  void Delay(int ms) override {
    waits.push_back({console::screen(), console::CursorShape()});
    HeadlessBackend::Delay(ms);
  }
  // The screen at the last wait.
  const Screen& Last() const { return waits.back().screen; }
  std::vector<Moment> waits;
  std::vector<Screen> polls;  // the screen at every look at the keyboard
};

// A directory of real files for a test, inside the fixture's temporary one.
class TestFiles {
 public:
  void Create(const std::filesystem::path& path) {
    path_ = path;
    std::filesystem::create_directories(path_);
  }
  void File(const std::string& name, const std::string& bytes = "x") const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  void Dir(const std::string& name) const { std::filesystem::create_directories(path_ / name); }
  // The directory as a mask's directory part, ending in a separator.
  std::string Prefix() const { return path_.string() + "/"; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The recording console and the printer captured, and a directory of files.
class PickerFixture : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    console::SetBackend(&keys);
    CapturePrinter(&out);
    dir.Create(dir_ / "files");
  }
  RecordingBackend keys;
  std::string out;
  TestFiles dir;
};
