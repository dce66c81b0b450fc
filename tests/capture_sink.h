// A printer for tests: every byte goes into a string at once, the status
// byte is the test's to set, and job boundaries are recorded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/printer_sink.h"

class CaptureSink : public printer::Sink {
 public:
  explicit CaptureSink(std::string* out) : out_(out) {}
  ~CaptureSink() override;

  bool Open(printer::Fault*) override { return true; }
  long Write(const char* data, std::size_t size, printer::Fault*) override;
  std::size_t BlockSize() const override { return 0; }
  void BeginJob(const printer::JobInfo& job) override;
  printer::Progress EndJob(printer::Fault*) override;
  void AbandonJob() override { events.push_back("abandon"); }
  bool EndRun(printer::Fault*) override;
  uint8_t Status() override { return status; }
  bool DrawsPdf() const override { return drawsPdf; }
  std::string Where() const override { return where; }

  uint8_t status = printer::kStatusReady;
  bool drawsPdf = false;  // stands for a PDF file or a CUPS queue that takes PDF
  // The file it stands for; empty: a printer that moves paper.
  std::string where;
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
