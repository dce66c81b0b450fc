// A CUPS destination as the printer: QUIRETTE_LPT1=cups:NAME (cups: for the
// default destination). One CUPS job per print job, of the bytes it is given:
// the PCL stream as it is for a raw queue, the PDF drawn from it (a
// render::PdfSink in front) for every other. Before a wait for the user the
// job is watched until it has printed, and the printer's state reasons come
// to the user as faults to retry or abort.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "cups/cups_destination.h"
#include "cups/cups_target.h"
#include "sink/printer_sink.h"

namespace cups {

// The booklet's title as it stands when the run ends (render::PdfSink).
using TitleFn = std::function<std::string()>;

// The sink for any QUIRETTE_LPT1 value: a CUPS destination, its PCL drawn as
// PDF when it takes PDF; a PDF file; else the printer layer's kinds.
std::unique_ptr<printer::Sink> MakeSink(std::string_view target, TitleFn runTitle);

class CupsSink : public printer::Sink {
 public:
  // name: the destination; empty for the user's default. format: the
  // QUIRETTE_FORMAT value (empty: by the queue).
  CupsSink(std::string name, std::string format);
  ~CupsSink() override;

  // Takes PDF (Info().drawsPdf) once open, when the queue wants it.
  bool Open(printer::Fault* fault) override;
  long Write(const char* data, std::size_t size, printer::Fault* fault) override;
  std::unique_ptr<printer::Job> BeginJob(const printer::JobInfo& job) override;

  DocumentFormat Format() const { return format_; }

 private:
  enum class Stage { kIdle, kSending, kWatching };
  class CupsJob;

  printer::Progress EndJob(printer::Fault* fault);
  void AbandonJob();
  // The destination as the box names it, in the sink's description.
  void Describe();
  std::string JobName() const;
  // Creates the job and starts its document; a job whose upload broke is
  // cancelled first and its bytes so far sent again.
  bool StartUpload(printer::Fault* fault);
  bool Send(std::string_view bytes, printer::Fault* fault);
  bool FinishUpload(printer::Fault* fault);
  printer::Progress Watch(printer::Fault* fault);
  void Clear();
  printer::Fault ToFault(const Fault& fault) const;

  std::string wanted_;
  std::string formatSetting_;
  Destination dest_;
  DocumentFormat format_ = DocumentFormat::kPcl;
  printer::JobInfo job_;
  Stage stage_ = Stage::kIdle;
  bool broken_ = false;   // the upload failed: the retry starts the job again
  bool restart_ = false;  // the job failed on the server: the retry asks it to print again
  int jobId_ = 0;
  // The job's bytes so far, so that a broken upload can be sent again whole.
  std::string kept_;
  int64_t nextLookMs_ = 0;  // MonotonicMs when the server is asked again
  int connectingLooks_ = 0;
  // The printer's reason the last look reported; empty once a look found
  // the printer well.
  std::string reported_;
};

}  // namespace cups
