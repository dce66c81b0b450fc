// The program's PCL drawn as PDF, streamed: PCL goes in in pieces of any
// size, and the PDF's bytes come out through a writer as each sheet side is
// done, so a job of any length is drawn in the memory of one side. The
// printer's state lasts from one document to the next, so one stream may be
// cut into several PDFs (a document per print pass, say).
//
//   render::PclToPdf pdf(paper::FromSystem());
//   pdf.StartDocument(write, {.title = "Report", .creator = "quirette 3.11"});
//   pdf.Feed(pclBytes);  // as often as bytes come
//   bool ok = pdf.EndDocument();
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paper_size.h"
#include "render/pdf_document.h"

namespace render {

class PclToPdf {
 public:
  // paper: the sheets in the tray until the stream chooses a size. fonts:
  // a font library to share (it must outlive this), else one of its own.
  explicit PclToPdf(paper::Size paper, FontLibrary* fonts = nullptr);
  ~PclToPdf();
  PclToPdf(const PclToPdf&) = delete;
  PclToPdf& operator=(const PclToPdf&) = delete;

  // Starts a PDF; a document still open is ended first.
  void StartDocument(WriteBytes write, const PdfInfo& info);
  // Interprets PCL. Sides printed while no document is open are lost.
  void Feed(std::string_view pcl);
  // Ends the PDF: a side with marks still in the printer becomes its last
  // page, as the printer would put it out at the end of the data. False,
  // with error() saying why, when the PDF could not be written.
  bool EndDocument();

  // Gives the open document its title (a title typed after it began).
  void SetTitle(const std::string& title);

  bool documentOpen() const { return document_ != nullptr; }
  // Pages of the open or last ended document.
  int pages() const { return pages_; }
  const std::string& error() const { return error_; }
  // What a user should know, each said once per stream (soft fonts, which
  // are drawn in the nearest built-in font).
  const std::vector<std::string>& notes() const;
  // The stream asked for printing on both sides (ESC &l1S or 2S).
  bool duplex() const;

 private:
  struct Engine;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<PdfDocument> document_;
  int pages_ = 0;
  std::string error_;
};

}  // namespace render
