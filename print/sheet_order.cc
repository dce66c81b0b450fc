#include "print/sheet_order.h"

#include <algorithm>

namespace {

// One nested booklet of pages pages on sheets[0..pages / 4 - 1], its pages
// numbered from first + 1.
void ImposeBooklet(int first, int pages, SheetPages* sheets) {
  int low = first + 1, high = first + pages;
  for (int s = 0; s < pages / 4; ++s) {
    sheets[s].frontRight = static_cast<int16_t>(low);
    sheets[s].frontLeft = static_cast<int16_t>(high);
    sheets[s].backRight = static_cast<int16_t>(high - 1);
    sheets[s].backLeft = static_cast<int16_t>(low + 1);
    low += 2;
    high -= 2;
  }
}

int PagesPerSignature(int pages, int signatureSheets) {
  return signatureSheets > 0 ? 4 * signatureSheets : std::max(pages, 4);
}

}  // namespace

void ImposeSheets(int pages, int signatureSheets, SheetPages* sheets) {
  const int group = PagesPerSignature(pages, signatureSheets);
  for (int first = 0; first < pages; first += group) {
    ImposeBooklet(first, std::min(group, pages - first), sheets + 1 + first / 4);
  }
}

int SheetFromOutside(int sheet, int signatureSheets) {
  if (sheet < 1) return 0;
  return signatureSheets > 0 ? (sheet - 1) % signatureSheets : sheet - 1;
}

int SignatureCount(int pages, int signatureSheets) {
  const int group = PagesPerSignature(pages, signatureSheets);
  return std::max(1, (pages + group - 1) / group);
}

std::vector<SideToPrint> PassSides(PrintedSides pass, int sheetCount, bool seriesII) {
  const bool lastFirst =
      (pass == PrintedSides::kBacks && seriesII) || (pass == PrintedSides::kBoth && !seriesII);
  std::vector<SideToPrint> sides;
  for (int i = 0; i < sheetCount; ++i) {
    const int sheet = lastFirst ? sheetCount - i : i + 1;
    if (pass != PrintedSides::kBacks) sides.push_back({sheet, true});
    if (pass != PrintedSides::kFronts) sides.push_back({sheet, false});
  }
  return sides;
}

StackHandling HandlingAfterPrinting(bool duplex, bool seriesII) {
  // A face-down stack after the duplex unit, and a face-up one after two
  // passes (the backs up), hold the outer sheet at the bottom, its front down.
  const bool turnOver = duplex == seriesII;
  return {turnOver, !turnOver};
}
