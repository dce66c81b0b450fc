#include "render/pdf_sink.h"

#include "platform/charset.h"
#include "platform/critical_hook.h"
#include "platform/exit.h"

#ifndef QUIRETTE_VERSION
#define QUIRETTE_VERSION "3.11"
#endif

namespace render {
namespace {

constexpr char kCreator[] = "quirette " QUIRETTE_VERSION;
constexpr std::size_t kPdfBlock = 64 * 1024;

std::string BaseName(std::string_view path) {
  size_t cut = path.find_last_of("/\\:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

// The document's title in UTF-8: a text that is not UTF-8 already is read
// as code page 437, the program's own character set.
std::string MetadataText(std::string_view text) {
  if (charset::IsValidUtf8(text)) return std::string(text);
  std::string out;
  for (unsigned char byte : text) {
    if (byte >= 32) out += charset::EncodeUtf8(charset::Cp437ToUnicode(byte));
  }
  return out;
}

bool DrawsOnPaper(const printer::JobInfo& job) {
  return job.pass == printer::Pass::kFront || job.pass == printer::Pass::kBack;
}

}  // namespace

// A job as the PDF drawing sees it; its steps are the sink's.
class PdfSink::PdfJob : public printer::Job {
 public:
  explicit PdfJob(PdfSink* sink) : sink_(sink) {}
  ~PdfJob() override {
    if (!over_) sink_->DropJob();
  }
  printer::Progress Finish(printer::Fault* fault) override {
    const printer::Progress p = sink_->FinishJob(fault);
    over_ = p == printer::Progress::kDone;
    return p;
  }
  void Cancel() override {
    sink_->CancelJob();
    over_ = true;
  }

 private:
  PdfSink* sink_;
  bool over_ = false;
};

PdfSink::PdfSink(std::unique_ptr<printer::Sink> to, std::string name, TitleFn runTitle)
    : to_(std::move(to)), name_(std::move(name)), runTitle_(std::move(runTitle)) {
  Describe();
}

PdfSink::~PdfSink() {
  closing_ = true;
  pdf_.reset();
}

void PdfSink::Describe() {
  std::vector<std::string> notes = std::move(info_.notes);
  info_ = to_->Info();
  if (!Drawing()) return;
  info_.blockSize = kPdfBlock;
  // A queue's jobs are the user's to see on the server; a file's notes are said.
  if (!PerJob()) info_.notes = std::move(notes);
}

bool PdfSink::Open(printer::Fault* fault) {
  const bool opened = to_->Open(fault);
  Describe();
  return opened;
}

void PdfSink::StartDrawing(const printer::JobInfo& job) {
  if (!pdf_) pdf_ = std::make_unique<PdfHelper>(job.paper);
  if (pdf_->documentOpen() || pdf_->failed()) return;
  PdfInfo info{.title = "", .creator = kCreator, .created = ""};
  if (PerJob()) info.title = !job.title.empty() ? job.title : job.textFile;
  pdf_->StartDocument([this](std::string_view b) { return TakePdf(b); }, info);
}

bool PdfSink::DrawingFault(printer::Fault* fault) const {
  if (!pdf_->failed()) return false;
  // A queue's job is drawn again on a retry; a file's run cannot be.
  fault->code = PerJob() ? kCritWriteFault : -1;
  fault->error = kErrDiskWrite;
  fault->reason = pdf_->error();
  fault->place = "drawing the PDF " + name_ + " (" + fault->reason + ")";
  return true;
}

bool PdfSink::TakePdf(std::string_view bytes) {
  if (!closing_) pending_.append(bytes);
  return true;
}

bool PdfSink::HandOnPdf(printer::Fault* fault) {
  size_t done = 0;
  while (done < pending_.size()) {
    long n = to_->Write(pending_.data() + done, pending_.size() - done, fault);
    if (n < 0) break;
    done += static_cast<size_t>(n);
  }
  pending_.erase(0, done);
  return pending_.empty();
}

void PdfSink::Redraw() {
  if (behind_) behind_->Cancel();
  behind_ = to_->BeginJob(job_);
  pdf_.reset();
  pending_.clear();
  drawn_ = 0;
  StartDrawing(job_);
  pdf_->Feed(jobPcl_);
}

long PdfSink::Write(const char* data, std::size_t size, printer::Fault* fault) {
  if (!Drawing()) return to_->Write(data, size, fault);
  if (PerJob() && dropping_) return static_cast<long>(size);
  if (PerJob() && pdf_ && pdf_->failed()) Redraw();
  // PDF bytes a failed write left are handed on first.
  if (!HandOnPdf(fault)) return -1;
  // A retry brings the PCL whose PDF the sink behind refused: it is drawn already.
  if (drawn_ > 0) {
    const std::size_t taken = drawn_;
    drawn_ = 0;
    return static_cast<long>(taken);
  }
  printer::JobInfo job = job_;
  // A file's paper, until its first job says, is the system's.
  if (!PerJob() && !pdf_) job.paper = paper::FromSystem();
  StartDrawing(job);
  const std::string_view pcl(data, size);
  pdf_->Feed(pcl);
  if (DrawingFault(fault)) return -1;
  if (PerJob()) jobPcl_.append(pcl);
  if (!HandOnPdf(fault)) {
    drawn_ = size;
    return -1;
  }
  return static_cast<long>(size);
}

std::unique_ptr<printer::Job> PdfSink::BeginJob(const printer::JobInfo& job) {
  if (!Drawing()) return to_->BeginJob(job);
  if (!job.textFile.empty()) lastTextFile_ = job.textFile;
  if (PerJob()) {
    job_ = job;
    pdf_.reset();
    pending_.clear();
    drawn_ = 0;
    jobPcl_.clear();
    dropping_ = !DrawsOnPaper(job);
    behind_ = dropping_ ? nullptr : to_->BeginJob(job);
  } else {
    if (title_.empty()) title_ = Title(job);
    // The paper the run is laid out for is in the tray from its first job
    // on; a page size the stream sends still wins.
    if (job.pass != printer::Pass::kOther && !pdf_) pdf_ = std::make_unique<PdfHelper>(job.paper);
  }
  return std::make_unique<PdfJob>(this);
}

std::string PdfSink::Title(const printer::JobInfo& job) const {
  if (!job.title.empty()) return job.title;
  if (!job.textFile.empty()) return BaseName(job.textFile);
  return {};
}

printer::Progress PdfSink::FinishJob(printer::Fault* fault) {
  if (!PerJob()) {
    // The job's sides are in the file before the program waits for the user.
    if (pdf_) pdf_->Sync();
    if (pdf_) info_.notes = pdf_->notes();
    if (pdf_ && DrawingFault(fault)) return printer::Progress::kFailed;
    return HandOnPdf(fault) ? printer::Progress::kDone : printer::Progress::kFailed;
  }
  if (dropping_ || !behind_) return printer::Progress::kDone;
  if (pdf_ && pdf_->failed()) Redraw();
  if (pdf_ && pdf_->documentOpen() && !pdf_->EndDocument() && DrawingFault(fault))
    return printer::Progress::kFailed;
  if (!HandOnPdf(fault)) return printer::Progress::kFailed;
  return behind_->Finish(fault);
}

void PdfSink::CancelJob() {
  drawn_ = 0;
  if (!PerJob()) return;
  if (behind_) behind_->Cancel();
  behind_.reset();
  pdf_.reset();
  pending_.clear();
  jobPcl_.clear();
}

void PdfSink::DropJob() {
  if (!PerJob()) return;
  // A job handed over whole prints on; a half-sent one the server drops.
  behind_.reset();
  pdf_.reset();
}

bool PdfSink::EndRun(printer::Fault* fault) {
  if (!Drawing() || PerJob()) return to_->EndRun(fault);
  bool printed = false;
  if (pdf_ && pdf_->documentOpen()) {
    // The title may have been typed at the title question, after the first job.
    std::string title = runTitle_ ? runTitle_() : std::string();
    if (title.empty()) title = title_;
    if (title.empty()) title = BaseName(lastTextFile_);
    if (title.empty()) title = BaseName(name_);
    pdf_->SetTitle(MetadataText(title));
    bool drawn = pdf_->EndDocument();
    printed = pdf_->pages() > 0;
    // The whole file comes now: a disk that fills is offered for a retry.
    while (drawn && !HandOnPdf(fault)) {
      if (fault->device.empty()) fault->device = info_.device;
      if (fault->code < 0 || !RaiseCriticalError(*fault)) break;
      *fault = printer::Fault{};
    }
    if (!drawn || !pending_.empty()) {
      if (!drawn && !DrawingFault(fault)) {
        fault->code = -1;
        fault->error = kErrDiskWrite;
        fault->reason = pdf_->error();
        fault->place = "writing the PDF " + name_ + " (" + fault->reason + ")";
      }
      return false;  // the previous file stays: the temporary goes with the sink
    }
  }
  // Only a run that drew a side replaces the previous file: the sides are
  // the file's one job.
  if (printed) {
    printer::JobInfo sides;
    sides.pass = printer::Pass::kFront;
    to_->BeginJob(sides);
  }
  return to_->EndRun(fault);
}

}  // namespace render
