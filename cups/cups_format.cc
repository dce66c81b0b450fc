/*
 * Picks PCL or PDF for a queue: an explicit override wins, otherwise the driver name and the
 * accepted types decide, all compared without regard to case.
 */
#include "cups/cups_format.h"

#include <strings.h>

#include <algorithm>

namespace cups {
namespace {

constexpr std::string_view kRawDriver = "Local Raw Printer";
constexpr std::string_view kRawTypes[] = {"application/octet-stream", "application/vnd.cups-raw"};

// The sizes are compared first because a string_view need not end in a null; this also keeps a
// mere prefix from matching.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool IsRawType(std::string_view type) {
  return std::any_of(std::begin(kRawTypes), std::end(kRawTypes),
                     [&](std::string_view raw) { return SameText(raw, type); });
}

}  // namespace

std::string_view MimeType(DocumentFormat format) {
  return format == DocumentFormat::kPcl ? "application/vnd.cups-raw" : "application/pdf";
}

std::string_view FormatWords(DocumentFormat format) {
  return format == DocumentFormat::kPcl ? "PCL (raw)" : "PDF";
}

bool IsRawQueue(std::string_view makeAndModel, const std::vector<std::string>& formats) {
  if (SameText(makeAndModel, kRawDriver)) return true;
  // all_of is true for an empty list, so without the first test a queue that lists no formats
  // would count as raw.
  return !formats.empty() && std::all_of(formats.begin(), formats.end(), IsRawType);
}

bool ChooseFormat(std::string_view override, std::string_view makeAndModel,
                  const std::vector<std::string>& formats, DocumentFormat* format) {
  if (SameText(override, "pcl")) {
    *format = DocumentFormat::kPcl;
  } else if (SameText(override, "pdf")) {
    *format = DocumentFormat::kPdf;
  } else if (override.empty()) {
    *format = IsRawQueue(makeAndModel, formats) ? DocumentFormat::kPcl : DocumentFormat::kPdf;
  } else {
    // *format keeps its old value here.
    return false;
  }
  return true;
}

}  // namespace cups
