// Shared set-up for the booklet engine's tests: a headless console with a
// key script, the printer captured into a string, and a text file written
// from the test's bytes.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/headless_backend.h"
#include "platform/text.h"
#include "print/job.h"
#include "print/line_reader.h"
#include "print/text_file.h"
#include "settings/settings.h"
#include "sink/printer.h"
#include "tests/capture_sink.h"
#include "tests/program_test.h"

class PrintTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    console::SetBackend(&keys);
    CapturePrinter(&out);
    job.options = DefaultSettings().job;
    job.run.escapeByte = '\\';
  }

  // The job's settings and derived values as a fresh run has them.
  void ResetJobSettings() {
    const Settings defaults = DefaultSettings();
    job.options = defaults.job;
    job.font = defaults.font;
    job.booklet = defaults.booklet;
    job.geometry = defaults.geometry;
    job.derived = DerivedFlags{};
  }

  // The flags and the paper from the job's texts and booklet options, as
  // PrepareJob derives them; the lines per page and the date stamp stay.
  void DeriveFlags() {
    const DerivedFlags kept = job.derived;
    job.derived = DeriveJobFlags(job.options, job.booklet);
    job.derived.linesPerPage = kept.linesPerPage;
    job.derived.dateStampText = kept.dateStampText;
  }

  // Writes bytes to the text file of this test and opens it.
  void UseText(std::string_view bytes) {
    CloseTextFile(job.text);
    path_ = (dir_ / "text.txt").string();
    std::ofstream(path_, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    ASSERT_TRUE(OpenTextFile(job, path_));
  }

  // Every output line of the text, as the scan would read them (no page ends).
  std::vector<std::string> AllLines() {
    std::vector<std::string> lines;
    Text<255> line;
    while (!reader.AtEnd() && lines.size() < 100000) {
      reader.Read(line);
      lines.push_back(line.str());
    }
    return lines;
  }

  HeadlessBackend keys;
  Job job;  // the test's text
  LineReader reader{job};
  std::string out;
  std::string path_;
};
