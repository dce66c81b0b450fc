// A printer for tests: every byte goes into a string at once, the status
// byte is the test's to set, and job boundaries are recorded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sink/printer_sink.h"

class CaptureSink : public printer::Sink {
 public:
  explicit CaptureSink(std::string* out) : out_(out) { info_.blockSize = 0; }
  ~CaptureSink() override;

  bool Open(printer::Fault*) override { return true; }
  long Write(const char* data, std::size_t size, printer::Fault*) override;
  std::unique_ptr<printer::Job> BeginJob(const printer::JobInfo& job) override;
  bool EndRun(printer::Fault*) override;

  // The test's to set: the status byte, drawsPdf (a PDF file or a CUPS
  // queue that takes PDF), where (the file it stands for; empty: a printer
  // that moves paper).
  printer::SinkInfo& Info() { return info_; }

  // "begin front", "end", "abandon", "run end", in order.
  std::vector<std::string> events;
  std::vector<printer::JobInfo> jobs;
  // Where the jobs are recorded too, for a test that reads them after the
  // run has put the sink away.
  std::vector<printer::JobInfo>* jobLog = nullptr;

 private:
  std::string* out_;
};

// Prints into out from now on (the printer as a whole is reset first);
// nullptr: no printer at all. The sink is the printer's; this returns it.
CaptureSink* CapturePrinter(std::string* out);
// The capture sink in place now, or nullptr.
CaptureSink* CapturedPrinter();
// Sets the status byte the capture sink in place reports.
void SetCapturedStatus(uint8_t status);
