// The PCL drawn as PDF in front of another sink: a file (QUIRETTE_LPT1=
// NAME.pdf) or a CUPS queue that takes PDF. The printer's bytes go through
// the PCL renderer, drawn by the helper program (render/pdf_helper.h), and
// the PDF's bytes go on to the sink behind as the sides are drawn.
//
// A sink whose jobs start fresh (a CUPS queue) gets a PDF of each print
// pass's job; soft fonts and a lone reset draw nothing on paper and are
// dropped. Any other (a file) gets the run as one PDF, ended and titled when
// the run ends, holding every side printed (the sides so far when the run
// was stopped); a run that draws no side leaves the previous file as it was.
// A sink that does not take PDF (a CUPS queue for PCL) gets the PCL as it is.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/pdf_helper.h"
#include "render/pdf_name.h"
#include "sink/printer_sink.h"

namespace render {

class PdfSink : public printer::Sink {
 public:
  // The booklet's title in UTF-8 as it stands when the run ends (it may be
  // typed after the first job); empty when it has none.
  using TitleFn = std::function<std::string()>;

  // name: the output as the run-time error report names it ("out.pdf").
  PdfSink(std::unique_ptr<printer::Sink> to, std::string name, TitleFn runTitle = nullptr);
  ~PdfSink() override;

  bool Open(printer::Fault* fault) override;
  long Write(const char* data, std::size_t size, printer::Fault* fault) override;
  int RoomFd() const override { return to_->RoomFd(); }
  std::unique_ptr<printer::Job> BeginJob(const printer::JobInfo& job) override;
  bool EndRun(printer::Fault* fault) override;

 private:
  class PdfJob;

  bool Drawing() const { return to_->Info().drawsPdf; }
  bool PerJob() const { return to_->Info().jobsStartFresh; }
  // The sink behind's description, with what drawing adds.
  void Describe();
  // Starts the helper and its document once bytes come.
  void StartDrawing(const printer::JobInfo& job);
  bool TakePdf(std::string_view bytes);
  bool HandOnPdf(printer::Fault* fault);
  // True, with *fault filled, once the helper cannot draw.
  bool DrawingFault(printer::Fault* fault) const;
  // A job's PDF drawn afresh, for a CUPS job sent again after the helper failed.
  void Redraw();
  printer::Progress FinishJob(printer::Fault* fault);
  void CancelJob();
  void DropJob();
  std::string Title(const printer::JobInfo& job) const;

  std::unique_ptr<printer::Sink> to_;
  std::string name_;
  TitleFn runTitle_;
  std::unique_ptr<PdfHelper> pdf_;  // from the first job or write on
  std::string pending_;             // PDF bytes the sink behind has not taken yet
  // PCL drawn whose PDF the sink behind refused: its retry is taken without drawing.
  std::size_t drawn_ = 0;
  std::string title_;     // from the first job that names the booklet
  bool closing_ = false;  // the sink goes away: PDF bytes are dropped
  // A job at a sink whose jobs start fresh: what it carries, its job at the
  // sink behind, and its PCL so far, for a drawing begun again.
  printer::JobInfo job_;
  std::unique_ptr<printer::Job> behind_;
  bool dropping_ = false;  // a job that draws nothing on paper
  std::string jobPcl_;
  std::string lastTextFile_;  // of the last job that names one
};

}  // namespace render
