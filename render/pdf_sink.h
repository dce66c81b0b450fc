// QUIRETTE_LPT1=NAME.pdf: the run drawn as one PDF. The printer's bytes go
// through the PCL renderer; the PDF is written beside NAME.pdf as the sides
// are drawn and renamed into place when the run ends, holding every side
// printed (the sides so far when the run was stopped). A run that prints no
// side leaves the previous file as it was. The PDF is drawn by the helper
// program (render/pdf_helper.h).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_sink.h"
#include "platform/printer_sink.h"
#include "render/pdf_helper.h"
#include "render/pdf_name.h"

namespace render {

class PdfSink : public printer::Sink {
 public:
  explicit PdfSink(std::string path);
  ~PdfSink() override;

  bool Open(printer::Fault* fault) override;
  long Write(const char* data, std::size_t size, printer::Fault* fault) override;
  std::size_t BlockSize() const override { return 64 * 1024; }
  void BeginJob(const printer::JobInfo& job) override;
  printer::Progress EndJob(printer::Fault* fault) override;
  void AbandonJob() override;
  bool EndRun(printer::Fault* fault) override;
  std::string Where() const override { return file_.Where(); }
  std::string Device() const override { return file_.Device(); }
  std::vector<std::string> Notes() const override;
  bool DrawsPdf() const override { return true; }

 private:
  void LoadPaper(paper::Size paper);
  bool TakePdf(std::string_view bytes);
  bool HandOnPdf(printer::Fault* fault);
  // True, with *fault filled, once the helper cannot draw.
  bool DrawingFault(printer::Fault* fault) const;
  std::string Title(const printer::JobInfo& job) const;

  std::string path_;
  printer::FileSink file_;
  std::unique_ptr<PdfHelper> pdf_;  // from the first job or write on
  std::string pending_;             // PDF bytes the file has not taken yet
  // PCL drawn whose PDF the file refused: its retry is taken without drawing.
  std::size_t drawn_ = 0;
  std::string title_;     // from the first job that names the booklet
  bool closing_ = false;  // the sink goes away: PDF bytes are dropped
};

// Registers the kind with the printer (once, at start-up).
void RegisterPdfSink();

}  // namespace render
