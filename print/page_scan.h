// The page break scan: reads the whole text once, with the same line reader
// the renderer uses, and records where every logical page begins and the
// state it begins in; then fills the sheet table of the booklet.
#pragma once

#include "settings/settings.h"

// The most pages a text may have. The tables hold 600 pages, and the state
// at the end of page p is kept as the start of page p + 1.
inline constexpr int kMaxTextPages = 599;

// Precondition: TextFile open at offset 0, pageStart and pageFont zeroed, the
// console window set for the progress text. Afterwards pageCounter is a
// multiple of 4 (at least 4), sheetCount = pageCounter / 4 and sheetPages is
// filled, also after an abort. A text longer than kMaxTextPages sets
// printRun.tooManyPages and is scanned no further. A text scanned to its end
// has its encoding decided from all its bytes (DecideTextEncoding), and is
// scanned again when that is not what its first block said.
void ScanPageStarts();

// The state a page begins in, as it is recorded for it: the font fields and
// the line length each in a byte, underline and the continuation state.
PageFontState CurrentPageState();
// Records the start of the next page and reads its lines.
void ScanOnePage();

// Fills sheetPages[1..sheetCount] for a booklet of pageCounter pages, in
// the signatures the booklet options ask for, and sets signatureCount.
void FillSheetTable();
