#include "render/pdf_document.h"

#include <cairo-pdf.h>

#include "render/pdf_compaction.h"

namespace render {
namespace {

constexpr double kLetterWidth = 612, kLetterHeight = 792;

}  // namespace

PdfDocument::PdfDocument(WriteBytes write, const PdfInfo& info, FontLibrary& fonts)
    : write_(std::move(write)), painter_(fonts) {
  surface_ = cairo_pdf_surface_create_for_stream(&PdfDocument::WriteCallback, this, kLetterWidth,
                                                 kLetterHeight);
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, info.title.c_str());
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, info.creator.c_str());
  if (!info.created.empty()) {
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, info.created.c_str());
  }
  cr_ = cairo_create(surface_);
}

PdfDocument::~PdfDocument() {
  Finish();
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

cairo_status_t PdfDocument::WriteCallback(void* closure, const unsigned char* data,
                                          unsigned int length) {
  auto* self = static_cast<PdfDocument*>(closure);
  self->drawn_.append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

void PdfDocument::SetTitle(const std::string& title) {
  if (!finished_) cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, title.c_str());
}

void PdfDocument::Draw(const SideDrawing& side) {
  if (finished_ || writeFailed_) return;
  cairo_pdf_surface_set_size(surface_, side.width, side.height);
  painter_.Paint(cr_, side);
  cairo_show_page(cr_);
  ++pages_;
}

bool PdfDocument::Finish() {
  if (!finished_) {
    finished_ = true;
    cairo_surface_finish(surface_);
    cairo_status_t status = cairo_surface_status(surface_);
    if (status == CAIRO_STATUS_SUCCESS) writeFailed_ = !WriteCompactPdf(drawn_, write_);
    std::string().swap(drawn_);
    if (writeFailed_) {
      error_ = "the PDF could not be written";
    } else if (status != CAIRO_STATUS_SUCCESS) {
      error_ = cairo_status_to_string(status);
    }
  }
  return error_.empty();
}

}  // namespace render
