// A CUPS destination as the printer: QUIRETTE_LPT1=cups:NAME (cups: for the
// default destination). One CUPS job per print job, the PCL stream as it is
// for a raw queue and drawn as PDF for every other; before a wait for the
// user the job is watched until it has printed, and the printer's state
// reasons come to the user as faults to retry or abort.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "cups/cups_destination.h"
#include "cups/cups_target.h"
#include "platform/printer_sink.h"

namespace render {
class PdfHelper;
}

namespace cups {

std::unique_ptr<printer::Sink> MakeSink(std::string_view target);
// Adds the kind to the printer's registry (once, at start-up).
void RegisterSink();

class CupsSink : public printer::Sink {
 public:
  // name: the destination; empty for the user's default. format: the
  // QUIRETTE_FORMAT value (empty: by the queue).
  CupsSink(std::string name, std::string format);
  ~CupsSink() override;

  bool Open(printer::Fault* fault) override;
  long Write(const char* data, std::size_t size, printer::Fault* fault) override;
  std::size_t BlockSize() const override { return 64 * 1024; }
  bool JobsStartFresh() const override { return true; }
  void BeginJob(const printer::JobInfo& job) override;
  printer::Progress EndJob(printer::Fault* fault) override;
  void AbandonJob() override;
  void LetGo() override;
  std::string Device() const override;
  std::string JobEndWaitsFor() const override { return "the printer (" + Device() + ")"; }

  DocumentFormat Format() const { return format_; }
  // Known once the sink is open.
  bool DrawsPdf() const override { return format_ == DocumentFormat::kPdf; }

 private:
  enum class Stage { kIdle, kSending, kWatching };

  // False for a job that draws nothing on paper as PDF (soft fonts, a lone
  // reset): its bytes are taken and dropped.
  bool Prints() const;
  std::string JobName() const;
  // Creates the job and starts its document; a job whose upload broke is
  // cancelled first and its bytes so far sent again.
  bool StartUpload(printer::Fault* fault);
  bool Send(std::string_view pcl, printer::Fault* fault);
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
  // The job's PCL so far, so that a broken upload can be sent again whole.
  std::string kept_;
  std::unique_ptr<render::PdfHelper> pdf_;
  Fault pdfFault_;          // a write of the PDF that failed
  int64_t nextLookMs_ = 0;  // MonotonicMs when the server is asked again
  int connectingLooks_ = 0;
  // The printer's reason the retry box last showed, and until when (set at
  // the first look after the box) the printer has to clear it before the box
  // shows it again.
  std::string shownReason_;
  bool boxJustClosed_ = false;
  int64_t clearByMs_ = 0;
};

}  // namespace cups
