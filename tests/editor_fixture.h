// A headless console and a directory of files for the editor's tests.
#pragma once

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
#include "tests/program_test.h"

class EditorFixture : public ProgramTest {
 protected:
  void SetUp() override {
    // The base set-up goes first, so the message sink and the backend set below replace whatever
    // it put in place.
    ProgramTest::SetUp();
    SetExitMessageSink([](const std::string&) {});
    // The console is given the address of a fixture member, so it must not use this backend once
    // the fixture is gone.
    console::SetBackend(&keys);
    dir = dir_ / "files";
    // Creates one level only: dir_ must exist already.
    std::filesystem::create_directory(dir);
  }

  std::string PathOf(const std::string& name) const { return (dir / name).string(); }
  void WriteFile(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty string; Exists tells the two apart.
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
  std::string Row(int row) const { return console::screen().RowText(row); }

  HeadlessBackend keys;
  std::filesystem::path dir;  // the test's files, and nothing else
};
