// Which document format a CUPS destination gets: the PCL stream as it is for
// a raw queue, PDF for every other queue (CUPS turns it into what the
// printer needs).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cups {

enum class DocumentFormat { kPcl, kPdf };

// The MIME type the document is sent as.
std::string_view MimeType(DocumentFormat format);
// "PCL (raw)" or "PDF", as --printers shows it.
std::string_view FormatWords(DocumentFormat format);

// A raw queue: its make and model is CUPS's raw driver, or the only formats
// it takes are raw bytes.
bool IsRawQueue(std::string_view makeAndModel, const std::vector<std::string>& formats);

// The format for a destination. override is QUIRETTE_FORMAT ("pcl" or "pdf",
// any case; empty: no override). False for any other override value.
bool ChooseFormat(std::string_view override, std::string_view makeAndModel,
                  const std::vector<std::string>& formats, DocumentFormat* format);

}  // namespace cups
