// Which page goes on which half of which side of which sheet, and the order
// in which the sides go to the printer: one nested booklet, or signatures
// (groups of sheets each folded on its own and then stacked), printed in two
// passes over the same paper or in one pass on a duplex unit.
#pragma once

#include <vector>

#include "settings/settings.h"

// Fills sheets[1..pages / 4] for a booklet of pages pages (a multiple of 4).
// With signatureSheets 0 the sheets nest as one booklet. Otherwise every 4 *
// signatureSheets pages make one signature, imposed as a booklet of its own
// on the sheets that follow the previous signature's; the last signature
// holds the rest, so the blank pages that make pages a multiple of 4 stand
// at its end.
void ImposeSheets(int pages, int signatureSheets, SheetPages* sheets);

// The signatures a booklet of pages pages (a multiple of 4) is folded in.
int SignatureCount(int pages, int signatureSheets);

enum class PrintedSides {
  kFronts,     // the first of two passes over the same paper
  kBacks,      // the second, after the stack went back into the tray
  kBoth,  // one pass on a duplex unit
};

struct SideToPrint {
  int sheet;   // from 1
  bool front;  // the front side, else the back
};

// The sides of a pass in printing order. Fronts go first sheet first. The
// backs go last sheet first on a printer that stacks face down (SERIES II),
// since the stack goes back into the tray as it lies, and first sheet first
// when it was turned end for end. A duplex pass prints each sheet's front and
// then its back, the sheets in the back pass's order, so the stack comes out
// as it would after two passes.
std::vector<SideToPrint> PassSides(PrintedSides pass, int sheetCount, bool seriesII);
