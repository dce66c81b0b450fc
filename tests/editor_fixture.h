// A headless console and a fresh directory of files for the editor's tests.
#pragma once

#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/headless_backend.h"
#include "settings/settings.h"

class EditorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllRecords();
    ResetExitState();
    SetExitMessageSink([](const std::string&) {});
    console::Reset();
    console::SetBackend(&keys);
    // Unique across processes too: ctest runs tests side by side.
    std::string pattern = (std::filesystem::temp_directory_path() / "quirette_editor_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    console::SetBeforeWaitHook(nullptr);
    console::SetBackend(nullptr);
    SetFixedTimeForTest(nullptr);
    SetExitMessageSink(nullptr);
    std::filesystem::remove_all(dir);
  }

  std::string PathOf(const std::string& name) const { return (dir / name).string(); }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
  std::string Row(int row) const { return console::screen().RowText(row); }

  HeadlessBackend keys;
  std::filesystem::path dir;
};
