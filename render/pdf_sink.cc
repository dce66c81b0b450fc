#include "render/pdf_sink.h"

#include "platform/charset.h"
#include "platform/critical_hook.h"
#include "platform/exit.h"
#include "settings/settings.h"

namespace render {
namespace {

constexpr char kCreator[] = "quirette " QUIRETTE_VERSION;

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

}  // namespace

PdfSink::PdfSink(std::string path) : path_(path), file_(std::move(path)) {}

PdfSink::~PdfSink() {
  closing_ = true;
  pdf_.reset();
}

bool PdfSink::Open(printer::Fault* fault) { return file_.Open(fault); }

void PdfSink::LoadPaper(paper::Size paper) {
  if (!pdf_) pdf_ = std::make_unique<PdfHelper>(paper);
}

bool PdfSink::DrawingFault(printer::Fault* fault) const {
  if (!pdf_->failed()) return false;
  fault->code = -1;
  fault->error = kErrDiskWrite;
  fault->reason = pdf_->error();
  fault->place = "drawing the PDF " + path_ + " (" + fault->reason + ")";
  return true;
}

bool PdfSink::TakePdf(std::string_view bytes) {
  if (!closing_) pending_.append(bytes);
  return true;
}

bool PdfSink::HandOnPdf(printer::Fault* fault) {
  size_t done = 0;
  while (done < pending_.size()) {
    long n = file_.Write(pending_.data() + done, pending_.size() - done, fault);
    if (n < 0) break;
    done += static_cast<size_t>(n);
  }
  pending_.erase(0, done);
  return pending_.empty();
}

long PdfSink::Write(const char* data, std::size_t size, printer::Fault* fault) {
  // PDF bytes a failed write left are handed on first.
  if (!HandOnPdf(fault)) return -1;
  // A retry brings the PCL whose PDF the file refused: it is drawn already.
  if (drawn_ > 0) {
    const std::size_t taken = drawn_;
    drawn_ = 0;
    return static_cast<long>(taken);
  }
  LoadPaper(paper::FromSystem());
  if (!pdf_->documentOpen() && !pdf_->failed()) {
    pdf_->StartDocument([this](std::string_view b) { return TakePdf(b); },
                        {.title = "", .creator = kCreator, .created = ""});
  }
  pdf_->Feed(std::string_view(data, size));
  if (DrawingFault(fault)) return -1;
  if (!HandOnPdf(fault)) {
    drawn_ = size;
    return -1;
  }
  return static_cast<long>(size);
}

void PdfSink::AbandonJob() { drawn_ = 0; }

void PdfSink::BeginJob(const printer::JobInfo& job) {
  if (title_.empty()) title_ = Title(job);
  // The paper the run is laid out for is in the tray from its first job
  // on; a page size the stream sends still wins.
  if (job.pass != printer::Pass::kOther) LoadPaper(job.paper);
}

std::string PdfSink::Title(const printer::JobInfo& job) const {
  if (!job.title.empty()) return job.title;
  if (!job.textFile.empty()) return BaseName(job.textFile);
  return {};
}

printer::Progress PdfSink::EndJob(printer::Fault* fault) {
  // The job's sides are in the file before the program waits for the user.
  if (pdf_) pdf_->Sync();
  if (pdf_ && DrawingFault(fault)) return printer::Progress::kFailed;
  return HandOnPdf(fault) ? printer::Progress::kDone : printer::Progress::kFailed;
}

bool PdfSink::EndRun(printer::Fault* fault) {
  bool printed = false;
  if (pdf_ && pdf_->documentOpen()) {
    // The title may have been typed at the title question, after the first job.
    std::string title = !jobOptions.Title.empty() ? TitleInUtf8() : title_;
    if (title.empty()) title = BaseName(jobOptions.FileToPrint.str());
    if (title.empty()) title = BaseName(path_);
    pdf_->SetTitle(MetadataText(title));
    bool drawn = pdf_->EndDocument();
    printed = pdf_->pages() > 0;
    // The whole file comes now: a disk that fills is offered for a retry.
    while (drawn && !HandOnPdf(fault)) {
      if (fault->code < 0 ||
          !RaiseCriticalError(fault->code, Device(), fault->reason, fault->problem)) {
        break;
      }
      *fault = printer::Fault{};
    }
    if (!drawn || !pending_.empty()) {
      if (!drawn && !DrawingFault(fault)) {
        fault->code = -1;
        fault->error = kErrDiskWrite;
        fault->reason = pdf_->error();
        fault->place = "writing the PDF " + path_ + " (" + fault->reason + ")";
      }
      return false;  // the previous file stays: the temporary goes with the sink
    }
  }
  // Only a run that drew a side replaces the previous file.
  if (printed) file_.KeepRun();
  return file_.EndRun(fault);
}

std::vector<std::string> PdfSink::Notes() const {
  return pdf_ ? pdf_->notes() : std::vector<std::string>();
}

void RegisterPdfSink() {
  printer::RegisterSinkKind(NamesPdf, [](std::string_view target) {
    return std::make_unique<PdfSink>(std::string(target));
  });
}

}  // namespace render
