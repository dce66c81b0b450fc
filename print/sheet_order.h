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

// How many sheets lie outside sheet (from 1) in its signature once folded:
// 0 for the outer sheet of each. 0 also for a sheet number below 1.
int SheetFromOutside(int sheet, int signatureSheets);

// The signatures a booklet of pages pages (a multiple of 4) is folded in.
int SignatureCount(int pages, int signatureSheets);

enum class PrintedSides {
  kFronts,  // the first of two passes over the same paper
  kBacks,   // the second, after the stack went back into the tray
  kBoth,    // one pass on a duplex unit
};

struct SideToPrint {
  int sheet;   // from 1
  bool front;  // the front side, else the back
};

// The sides of a pass in printing order. Fronts go first sheet first. The
// backs go last sheet first on a printer that stacks face down (SERIES II),
// since the stack goes back into the tray as it lies, and first sheet first
// when it was turned end for end. A duplex unit lays each sheet on its
// output stack with the side printed first (the front) face down (SERIES
// II) or face up (a straight paper path): face down the outer sheet goes
// first, so that it ends at the bottom of the stack, each signature outer
// sheet first and the signatures in order; face up the innermost sheet goes
// first, so that the outer sheet ends on top.
std::vector<SideToPrint> PassSides(PrintedSides pass, int sheetCount, bool seriesII);

// What the user does with the printed stack before folding: turn the whole
// stack over, or take it as it lies; either way the outer sheet of the first
// signature is then on top, its front (pages N and 1) face up. The cover,
// printed last on a sheet of its own, then lies on top of the stack or at
// its bottom.
struct StackHandling {
  bool turnOver = false;
  bool coverOnTop = true;
};
StackHandling HandlingAfterPrinting(bool duplex, bool seriesII);
