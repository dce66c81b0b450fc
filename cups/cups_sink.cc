#include "cups/cups_sink.h"

#include <cstdlib>

#include "platform/clock.h"
#include "platform/critical_hook.h"
#include "platform/exit.h"
#include "render/pdf_helper.h"

#ifndef QUIRETTE_VERSION
#define QUIRETTE_VERSION "3.11"
#endif

namespace cups {
namespace {

constexpr std::string_view kPrefix = kTargetPrefix;
// How often the job and the printer are looked at while the job prints.
constexpr int64_t kLookEveryMs = 1000;
// CUPS's backends say connecting-to-device for a moment at every job; it is
// a fault only once it has stood this many looks.
constexpr int kConnectingLooks = 5;
// After the space bar on a printer's reason (paper loaded, cover shut) the
// printer has this long to clear it before the box comes back.
constexpr int64_t kClearReasonMs = 15000;
// The run-time error for a QUIRETTE_FORMAT that names no format.
constexpr int kErrBadFormatSetting = 1;

// " (REASON; ADVICE)" for the run-time error report.
std::string Why(const Fault& fault) {
  if (fault.reason.empty()) return {};
  if (fault.advice.empty()) return " (" + fault.reason + ")";
  std::string_view reason = fault.reason;
  if (reason.ends_with('.')) reason.remove_suffix(1);
  return " (" + std::string(reason) + "; " + fault.advice + ")";
}

}  // namespace

std::unique_ptr<printer::Sink> MakeSink(std::string_view target) {
  const char* format = std::getenv("QUIRETTE_FORMAT");
  return std::make_unique<CupsSink>(std::string(target.substr(kPrefix.size())),
                                    format ? format : "");
}

void RegisterSink() { printer::RegisterSinkKind(ClaimsTarget, MakeSink); }

CupsSink::CupsSink(std::string name, std::string format)
    : wanted_(std::move(name)), formatSetting_(std::move(format)) {}

CupsSink::~CupsSink() = default;

std::string CupsSink::Device() const {
  if (dest_.Found()) return dest_.Name();
  return wanted_.empty() ? std::string(kPrefix) : wanted_;
}

printer::Fault CupsSink::ToFault(const Fault& fault) const {
  printer::Fault f;
  f.code = fault.code;
  f.reason = fault.reason;
  f.problem = fault.problem;
  f.stopped = fault.stopped;
  f.place = "printing to the CUPS destination " + Device() + Why(fault);
  return f;
}

bool CupsSink::Open(printer::Fault* fault) {
  DocumentFormat ignored;
  if (!ChooseFormat(formatSetting_, "", {}, &ignored)) {
    fault->code = -1;
    fault->error = kErrBadFormatSetting;
    fault->place = "reading QUIRETTE_FORMAT (\"" + formatSetting_ + "\" is neither pcl nor pdf)";
    return false;
  }
  Fault f = dest_.Find(wanted_);
  PrinterInfo info;
  if (!f) f = dest_.QueryPrinter(&info);
  if (f) {
    f.code = kCritNotReady;
    *fault = ToFault(f);
    fault->place = "opening the CUPS destination " + Device() + Why(f);
    return false;
  }
  ChooseFormat(formatSetting_, info.makeAndModel, info.formats, &format_);
  return true;
}

void CupsSink::BeginJob(const printer::JobInfo& job) {
  Clear();
  job_ = job;
}

void CupsSink::Clear() {
  stage_ = Stage::kIdle;
  broken_ = false;
  restart_ = false;
  jobId_ = 0;
  kept_.clear();
  pdf_.reset();
  connectingLooks_ = 0;
  shownReason_.clear();
  boxJustClosed_ = false;
}

bool CupsSink::Prints() const {
  return format_ == DocumentFormat::kPcl || job_.pass == printer::Pass::kFront ||
         job_.pass == printer::Pass::kBack;
}

std::string CupsSink::JobName() const {
  std::string file = job_.textFile.empty() ? std::string("booklet") : job_.textFile;
  // One job holds both sides when the printer turns the sheets itself.
  if (job_.duplex) return "quirette: " + file;
  switch (job_.pass) {
    case printer::Pass::kFront:
      return "quirette: " + file + " (front)";
    case printer::Pass::kBack:
      return "quirette: " + file + " (back)";
    case printer::Pass::kSoftFonts:
      return "quirette: soft fonts";
    case printer::Pass::kOther:
      break;
  }
  return "quirette: " + file;
}

bool CupsSink::StartUpload(printer::Fault* fault) {
  if (jobId_ > 0) dest_.CancelJob(jobId_);
  jobId_ = 0;
  JobSettings settings;
  settings.title = JobName();
  settings.format = format_;
  settings.media = job_.paper;
  settings.duplex = job_.duplex;
  Fault f = dest_.CreateJob(settings, &jobId_);
  if (!f) f = dest_.StartDocument(jobId_, settings);
  if (f) {
    *fault = ToFault(f);
    return false;
  }
  stage_ = Stage::kSending;
  broken_ = false;
  if (format_ == DocumentFormat::kPdf) {
    pdf_ = std::make_unique<render::PdfHelper>(job_.paper);
    pdfFault_ = {};
    render::PdfInfo info;
    info.title = !job_.title.empty() ? job_.title : job_.textFile;
    info.creator = std::string("quirette ") + QUIRETTE_VERSION;
    pdf_->StartDocument(
        [this](std::string_view bytes) {
          if (pdfFault_) return false;
          pdfFault_ = dest_.WriteDocument(bytes);
          return !pdfFault_;
        },
        info);
  }
  // What the job had taken before the upload broke goes again, in order.
  if (!kept_.empty() && !Send(kept_, fault)) return false;
  return true;
}

bool CupsSink::Send(std::string_view pcl, printer::Fault* fault) {
  Fault f;
  if (pdf_) {
    pdf_->Feed(pcl);
    f = pdfFault_;
    if (!f && pdf_->failed()) f = Fault{kCritWriteFault, "", pdf_->error(), "", ""};
  } else {
    f = dest_.WriteDocument(pcl);
  }
  if (f) {
    broken_ = true;
    *fault = ToFault(f);
    return false;
  }
  return true;
}

long CupsSink::Write(const char* data, std::size_t size, printer::Fault* fault) {
  if (!Prints()) return static_cast<long>(size);
  if ((stage_ == Stage::kIdle || broken_) && !StartUpload(fault)) return -1;
  if (!Send(std::string_view(data, size), fault)) return -1;
  kept_.append(data, size);
  return static_cast<long>(size);
}

bool CupsSink::FinishUpload(printer::Fault* fault) {
  if (broken_ && !StartUpload(fault)) return false;
  if (pdf_ && !pdf_->EndDocument()) {
    broken_ = true;
    Fault f = pdfFault_;
    if (!f) {
      f.code = kCritWriteFault;
      f.reason = pdf_->error();
    }
    *fault = ToFault(f);
    return false;
  }
  Fault f = dest_.FinishDocument();
  if (f) {
    broken_ = true;
    *fault = ToFault(f);
    return false;
  }
  stage_ = Stage::kWatching;
  nextLookMs_ = MonotonicMs();
  return true;
}

printer::Progress CupsSink::EndJob(printer::Fault* fault) {
  if (stage_ == Stage::kIdle) return printer::Progress::kDone;
  if (stage_ == Stage::kSending && !FinishUpload(fault)) return printer::Progress::kFailed;
  return Watch(fault);
}

printer::Progress CupsSink::Watch(printer::Fault* fault) {
  const int64_t now = MonotonicMs();
  if (boxJustClosed_) {
    boxJustClosed_ = false;
    clearByMs_ = now + kClearReasonMs;
  }
  if (now < nextLookMs_) return printer::Progress::kWaiting;
  nextLookMs_ = now + kLookEveryMs;
  if (restart_) {
    Fault f = dest_.RestartJob(jobId_);
    if (f) {
      f.code = kCritWriteFault;
      *fault = ToFault(f);
      return printer::Progress::kFailed;
    }
    restart_ = false;
  }
  JobState job;
  Fault f = dest_.QueryJob(jobId_, &job);
  if (f) {
    f.code = kCritNotReady;
    *fault = ToFault(f);
    return printer::Progress::kFailed;
  }
  if (JobEnded(job.state)) {
    f = JobFault(job);
    if (f) {
      restart_ = true;
      *fault = ToFault(f);
      return printer::Progress::kFailed;
    }
    Clear();
    return printer::Progress::kDone;
  }
  if (job.state == kJobHeld) {
    f.code = kCritNotReady;
    f.reason = job.message.empty() ? "the job is held on the server" : job.message;
    *fault = ToFault(f);
    return printer::Progress::kFailed;
  }
  PrinterInfo info;
  f = dest_.QueryPrinter(&info);
  if (!f) f = PrinterFault(info.state);
  if (f && f.keyword.starts_with("connecting-to-device") && ++connectingLooks_ < kConnectingLooks) {
    return printer::Progress::kWaiting;
  }
  if (!f) {
    connectingLooks_ = 0;
    shownReason_.clear();
    return printer::Progress::kWaiting;
  }
  // The space bar waits for the reason it was pressed on to clear.
  if (!shownReason_.empty() && f.keyword == shownReason_ && now < clearByMs_)
    return printer::Progress::kWaiting;
  shownReason_ = f.keyword;
  boxJustClosed_ = !f.keyword.empty();
  *fault = ToFault(f);
  return printer::Progress::kFailed;
}

void CupsSink::AbandonJob() {
  dest_.CancelJob(jobId_, true);
  Clear();
}

void CupsSink::LetGo() {
  // A job handed over whole prints on; a half-sent one the server drops
  // when the connection closes.
  pdf_.reset();
}

}  // namespace cups
