// Shared set-up for the booklet engine's tests: fresh records, a headless
// console with a key script, the printer captured into a string, and a text
// file written from the test's bytes.
#pragma once

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/headless_backend.h"
#include "platform/printer.h"
#include "tests/capture_sink.h"
#include "platform/text.h"
#include "print/line_reader.h"
#include "print/text_file.h"
#include "settings/settings.h"

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllRecords();
    console::Reset();
    console::SetBackend(&keys);
    CapturePrinter(&out);
    printRun.escapeByte = '\\';
  }
  void TearDown() override {
    CloseTextFile();
    console::SetBackend(nullptr);
    CapturePrinter(nullptr);
    if (!path_.empty()) std::remove(path_.c_str());
  }

  // Writes bytes to a file of this test and opens it as the text file.
  void UseText(std::string_view bytes) {
    CloseTextFile();
    if (path_.empty()) {
      // One file per test, so tests run side by side do not share one.
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      std::size_t h =
          std::hash<std::string>{}(std::string(info->test_suite_name()) + "." + info->name());
      path_ = "/tmp/quirette_print_" + std::to_string(h) + "_" + std::to_string(::getpid()) + ".txt";
    }
    std::ofstream(path_, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    ASSERT_TRUE(OpenTextFile(path_));
  }

  // Every output line of the text, as the scan would read them (no page ends).
  std::vector<std::string> AllLines() {
    std::vector<std::string> lines;
    Text<255> line;
    while (!TextFile.Eof() && lines.size() < 100000) {
      ReadOutputLine(line);
      lines.push_back(line.str());
    }
    return lines;
  }

  HeadlessBackend keys;
  std::string out;
  std::string path_;
};
