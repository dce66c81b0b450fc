/*
 * Joins parser, interpreter and PDF document into one stream. Fed bytes go through the parser to
 * the interpreter, which hands finished sides to a callback that draws them into the open
 * document. The engine outlives the documents, so printer state carries over.
 */
#include "render/pcl_to_pdf.h"

#include "render/font_library.h"
#include "render/pcl_interpreter.h"
#include "render/pcl_parser.h"

namespace render {

// Member order matters: fonts may refer to own, the interpreter uses fonts, and the parser keeps a
// reference to the interpreter.
struct PclToPdf::Engine {
  Engine(paper::Size paper, FontLibrary* shared, PclToPdf* owner)
      : own(shared ? nullptr : std::make_unique<FontLibrary>()),
        fonts(shared ? *shared : *own),
        interpreter(paper, fonts,
                    [owner](const SideDrawing& side) {
                      // Without an open document the side is dropped.
                      if (owner->document_) {
                        owner->document_->Draw(side);
                        owner->pages_ = owner->document_->pages();
                      }
                    }),
        parser(interpreter) {}
  std::unique_ptr<FontLibrary> own;
  FontLibrary& fonts;
  PclInterpreter interpreter;
  PclParser parser;
};

PclToPdf::PclToPdf(paper::Size paper, FontLibrary* fonts)
    : engine_(std::make_unique<Engine>(paper, fonts, this)) {}

PclToPdf::~PclToPdf() {
  // Ended while the engine still exists, since the last side comes from its interpreter.
  if (document_) EndDocument();
}

void PclToPdf::StartDocument(WriteBytes write, const PdfInfo& info) {
  if (document_) EndDocument();
  pages_ = 0;
  error_.clear();
  document_ = std::make_unique<PdfDocument>(std::move(write), info, engine_->fonts);
}

void PclToPdf::Feed(std::string_view pcl) { engine_->parser.Feed(pcl); }

bool PclToPdf::EndDocument() {
  if (!document_) return error_.empty();
  // Must come before Finish: a side put out here still needs the open document.
  engine_->interpreter.EndOfData();
  bool ok = document_->Finish();
  // Pages and error are copied out because the document is destroyed next.
  pages_ = document_->pages();
  error_ = document_->error();
  document_.reset();
  return ok;
}

void PclToPdf::SetTitle(const std::string& title) {
  if (document_) document_->SetTitle(title);
}

const std::vector<std::string>& PclToPdf::notes() const { return engine_->interpreter.notes(); }

bool PclToPdf::duplex() const { return engine_->interpreter.duplex(); }

}  // namespace render
