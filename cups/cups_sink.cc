/*
 * Turns a stream of writes into one CUPS job and follows that job until the server says it has
 * ended. The first Write of a job creates it at the server and starts its document; Finish on the
 * job object closes the document and then polls. Sent bytes are also kept in memory, so a broken
 * upload can be cancelled and repeated whole. The stage and the two retry flags live in the sink,
 * so calling again after a failure resumes at the step that failed. Open must come before the
 * first job, since it finds the destination and settles the format.
 */
#include "cups/cups_sink.h"

#include <cstdlib>

#include "platform/clock.h"
#include "platform/critical_hook.h"
#include "platform/exit.h"
#include "render/pdf_name.h"
#include "render/pdf_sink.h"
#include "sink/file_sink.h"

namespace cups {
namespace {

constexpr std::string_view kPrefix = kTargetPrefix;
// How often the job and the printer are looked at while the job prints.
constexpr int64_t kLookEveryMs = 1000;
// CUPS's backends say connecting-to-device for a moment at every job; it is
// a fault only once it has stood this many looks.
constexpr int kConnectingLooks = 5;
// The run-time error for a QUIRETTE_FORMAT that names no format.
constexpr int kErrBadFormatSetting = 1;

// " (REASON; ADVICE)" for the run-time error report.
std::string Why(const Fault& fault) {
  // Without a reason the advice is dropped as well. With both, a closing full stop is removed so
  // the semicolon reads well: "Tray empty." and "add paper" give " (Tray empty; add paper)".
  if (fault.reason.empty()) return {};
  if (fault.advice.empty()) return " (" + fault.reason + ")";
  std::string_view reason = fault.reason;
  if (reason.ends_with('.')) reason.remove_suffix(1);
  return " (" + std::string(reason) + "; " + fault.advice + ")";
}

}  // namespace

// The job at the server: handed over and watched until it has printed.
class CupsSink::CupsJob : public printer::Job {
 public:
  // The sink is borrowed and must outlive the job object. The job's state is in the sink, so it
  // serves one job at a time.
  explicit CupsJob(CupsSink* sink) : sink_(sink) {}
  printer::Progress Finish(printer::Fault* fault) override { return sink_->EndJob(fault); }
  void Cancel() override { sink_->AbandonJob(); }

 private:
  CupsSink* sink_;
};

std::unique_ptr<printer::Sink> MakeSink(std::string_view target, TitleFn runTitle) {
  // "cups:report.pdf" names a CUPS destination, not a file.
  if (ClaimsTarget(target)) {
    // getenv returns null for an unset variable, which becomes the empty string: no override.
    const char* format = std::getenv("QUIRETTE_FORMAT");
    std::string name(target.substr(kPrefix.size()));
    auto queue = std::make_unique<CupsSink>(name, format ? format : "");
    return std::make_unique<render::PdfSink>(
        std::move(queue),
        "for the CUPS destination " + (name.empty() ? std::string(kPrefix) : name));
  }
  if (render::NamesPdf(target)) {
    std::string path(target);
    return std::make_unique<render::PdfSink>(std::make_unique<printer::FileSink>(path, true), path,
                                             std::move(runTitle));
  }
  return printer::MakeSink(target);
}

CupsSink::CupsSink(std::string name, std::string format)
    : wanted_(std::move(name)), formatSetting_(std::move(format)) {
  info_.blockSize = 64 * 1024;
  info_.jobsStartFresh = true;
  Describe();
}

CupsSink::~CupsSink() = default;

// Runs again whenever dest_ or format_ may have changed, because info_ holds copies. The name
// falls back from the destination found to the one asked for, then to the bare prefix when the
// default was wanted.
void CupsSink::Describe() {
  info_.device = dest_.Found() ? dest_.Name() : wanted_.empty() ? std::string(kPrefix) : wanted_;
  info_.waitsFor = "the printer (" + info_.device + ")";
  info_.drawsPdf = format_ == DocumentFormat::kPdf;
}

// The text uses info_.device, so Describe must have run before. The keyword is not carried over;
// Watch passes it on itself.
printer::Fault CupsSink::ToFault(const Fault& fault) const {
  printer::Fault f;
  f.code = fault.code;
  f.reason = fault.reason;
  f.problem = fault.problem;
  f.stopped = fault.stopped;
  f.place = "printing to the CUPS destination " + info_.device + Why(fault);
  return f;
}

bool CupsSink::Open(printer::Fault* fault) {
  DocumentFormat ignored;
  // A trial run with no queue data checks the setting before the server is contacted.
  if (!ChooseFormat(formatSetting_, "", {}, &ignored)) {
    fault->code = -1;
    fault->error = kErrBadFormatSetting;
    fault->place = "reading QUIRETTE_FORMAT (\"" + formatSetting_ + "\" is neither pcl nor pdf)";
    return false;
  }
  PrinterInfo info;
  Fault f = dest_.Open(wanted_, &info);
  // Comes before the fault is built, so that its text carries the name of the destination if one
  // was found.
  Describe();
  if (f) {
    f.code = kCritNotReady;
    *fault = ToFault(f);
    fault->place = "opening the CUPS destination " + info_.device + Why(f);
    return false;
  }
  // The result can be ignored: the setting passed the check above, and no other input makes this
  // call fail.
  ChooseFormat(formatSetting_, info.makeAndModel, info.formats, &format_);
  Describe();
  return true;
}

// Nothing is sent yet. The server's job is created at the first Write, so a job without bytes
// leaves no trace there.
std::unique_ptr<printer::Job> CupsSink::BeginJob(const printer::JobInfo& job) {
  Clear();
  job_ = job;
  return std::make_unique<CupsJob>(this);
}

// Forgets the job locally without telling the server; anything that needs jobId_ must come first.
void CupsSink::Clear() {
  stage_ = Stage::kIdle;
  broken_ = false;
  restart_ = false;
  jobId_ = 0;
  kept_.clear();
  connectingLooks_ = 0;
  reported_.clear();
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
  // A job left from a broken upload is cancelled before its replacement is created, or the server
  // could hold both. The id is then zeroed so that a failed CreateJob does not lead to a second
  // cancel.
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
  // Must be reset before the resend below, which sets it again if it fails.
  broken_ = false;
  // What the job had taken before the upload broke goes again, in order.
  if (!kept_.empty() && !Send(kept_, fault)) return false;
  return true;
}

bool CupsSink::Send(std::string_view bytes, printer::Fault* fault) {
  Fault f = dest_.WriteDocument(bytes);
  if (f) {
    broken_ = true;
    *fault = ToFault(f);
    return false;
  }
  return true;
}

long CupsSink::Write(const char* data, std::size_t size, printer::Fault* fault) {
  if ((stage_ == Stage::kIdle || broken_) && !StartUpload(fault)) return -1;
  if (!Send(std::string_view(data, size), fault)) return -1;
  // Kept only after a successful send. If 100 bytes are kept and the next 50 fail, a repeated
  // Write resends the 100 and then its own 50, so nothing is doubled.
  kept_.append(data, size);
  return static_cast<long>(size);
}

bool CupsSink::FinishUpload(printer::Fault* fault) {
  if (broken_ && !StartUpload(fault)) return false;
  Fault f = dest_.FinishDocument();
  if (f) {
    // A failed finish counts as a broken upload: the next try sends the whole document in a new
    // job.
    broken_ = true;
    *fault = ToFault(f);
    return false;
  }
  stage_ = Stage::kWatching;
  // Makes the first look due at once, within the same EndJob call.
  nextLookMs_ = MonotonicMs();
  return true;
}

printer::Progress CupsSink::EndJob(printer::Fault* fault) {
  // Idle means that no document was started, or that Watch has already seen the job through.
  if (stage_ == Stage::kIdle) return printer::Progress::kDone;
  if (stage_ == Stage::kSending && !FinishUpload(fault)) return printer::Progress::kFailed;
  return Watch(fault);
}

printer::Progress CupsSink::Watch(printer::Fault* fault) {
  const int64_t now = MonotonicMs();
  if (now < nextLookMs_) return printer::Progress::kWaiting;
  // Set before any request, so failed looks are spaced out too: after a look at 5000 ms, a call at
  // 5400 returns kWaiting without asking the server.
  nextLookMs_ = now + kLookEveryMs;
  // A retry after a job fault prints the same server job again instead of uploading anew. If the
  // request fails, restart_ stays set and the next look repeats it.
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
  // The job is judged before the printer, so a job that has printed is done even if the printer
  // has since run out of paper.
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
  // The first four such looks only wait and the fifth reports the fault, about four seconds after
  // the first. The count starts over at a look that finds no fault.
  if (f && f.keyword.starts_with("connecting-to-device") && ++connectingLooks_ < kConnectingLooks) {
    return printer::Progress::kWaiting;
  }
  if (!f) {
    connectingLooks_ = 0;
    reported_.clear();
    return printer::Progress::kWaiting;
  }
  *fault = ToFault(f);
  // A reason the printer clears itself: the box gives it time after a retry.
  fault->condition = f.keyword;
  // Compared before reported_ is overwritten: true when the previous report gave this same reason.
  fault->standing = !f.keyword.empty() && f.keyword == reported_;
  reported_ = f.keyword;
  return printer::Progress::kFailed;
}

void CupsSink::AbandonJob() {
  // Cancelling needs jobId_, which Clear sets to zero.
  dest_.CancelJob(jobId_, true);
  Clear();
}

}  // namespace cups
