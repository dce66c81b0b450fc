// Shared by the directory search, file picker, printer prompt and soft-font
// tests: a temporary directory of real files, and a headless console that
// keeps a copy of the screen at every wait, so a test can look at a pop-up
// that is gone again by the time the call returns.
#pragma once

#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/exit.h"
#include "platform/headless_backend.h"
#include "platform/printer.h"
#include "tests/capture_sink.h"
#include "platform/screen.h"
#include "settings/settings.h"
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

class TempDir {
 public:
  TempDir() {
    // Unique across processes too: ctest runs tests side by side.
    std::string pattern = (std::filesystem::temp_directory_path() / "quirette_picker_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary directory";
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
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

// Console, screen stack, records and printer capture at their start-up state.
class PickerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllRecords();
    ResetExitState();
    console::Reset();
    console::SetBackend(&keys);
    InitScreenStack();
    CapturePrinter(&out);
  }
  void TearDown() override {
    console::SetBackend(nullptr);
    CapturePrinter(nullptr);
  }
  RecordingBackend keys;
  std::string out;
  TempDir dir;
};
