// A finished PDF from cairo written again, smaller, with libqpdf: its
// objects packed into compressed object streams with a cross-reference
// stream, one resource dictionary shared by every page where the pages'
// names agree, no page group (a page of opaque black and grey has nothing
// to blend), and the text drawn by shorter operators (pdf_text_filter.h).
// What the pages show and the text a reader copies out of them stay as
// they were.
#pragma once

#include <string>

#include "render/pdf_document.h"

namespace render {

// Writes pdf, compacted, through write; the document as it is when libqpdf
// cannot read it. False when a write failed.
bool WriteCompactPdf(const std::string& pdf, const WriteBytes& write);

}  // namespace render
