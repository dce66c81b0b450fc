/*
 * Stands in for the printer during a test: written bytes go to the test's string, while job
 * starts, job ends and the run's end join one event list. CapturePrinter hands the sink over to
 * the printer and keeps only a raw pointer, through which CapturedPrinter and SetCapturedStatus
 * reach it until the destructor clears it.
 */
#include "tests/capture_sink.h"

#include <memory>

#include "sink/printer.h"

namespace {
CaptureSink* g_current = nullptr;  // owned by the printer
}

CaptureSink::~CaptureSink() {
  // A sink destroyed after a newer one became current must leave the newer pointer alone.
  if (g_current == this) g_current = nullptr;
}

long CaptureSink::Write(const char* data, std::size_t size, printer::Fault*) {
  // Without a string the bytes are dropped but still reported as written.
  if (out_) out_->append(data, size);
  return static_cast<long>(size);
}

namespace {

// Records its end in the sink's events.
class CaptureJob : public printer::Job {
 public:
  explicit CaptureJob(std::vector<std::string>* events) : events_(events) {}
  printer::Progress Finish(printer::Fault*) override {
    events_->push_back("end");
    return printer::Progress::kDone;
  }
  void Cancel() override { events_->push_back("abandon"); }

 private:
  std::vector<std::string>* events_;
};

}  // namespace

std::unique_ptr<printer::Job> CaptureSink::BeginJob(const printer::JobInfo& job) {
  static const char* const kPasses[] = {"front", "back", "soft fonts", "other"};
  events.push_back(std::string("begin ") + kPasses[static_cast<int>(job.pass)]);
  jobs.push_back(job);
  if (jobLog) jobLog->push_back(job);
  // The job writes into this sink's events, so the sink must outlive it.
  return std::make_unique<CaptureJob>(&events);
}

bool CaptureSink::EndRun(printer::Fault*) {
  events.push_back("run end");
  return true;
}

CaptureSink* CapturePrinter(std::string* out) {
  if (!out) {
    printer::Reset();
    return nullptr;
  }
  auto sink = std::make_unique<CaptureSink>(out);
  CaptureSink* raw = sink.get();
  printer::Install(std::move(sink));
  g_current = raw;
  return raw;
}

CaptureSink* CapturedPrinter() { return g_current; }

void SetCapturedStatus(uint8_t status) {
  if (g_current) g_current->Info().status = status;
}
