// The page break scan: reads the whole text once, with the same line reader
// the renderer uses, and records where every logical page begins and the
// state it begins in; then fills the sheet table of the booklet.
#pragma once

#include "print/line_reader.h"
#include "print/stop.h"
#include "print/job.h"

// The most pages a text may have. The tables hold 600 pages, and the state
// at the end of page p is kept as the start of page p + 1.
inline constexpr int kMaxTextPages = 599;

// Precondition: the job's text open at offset 0, its pageStart and pageFont
// zeroed, the console window set for the progress text. Afterwards the
// job's pageCounter is a multiple of 4 (at least 4), sheetCount =
// pageCounter / 4 and sheetPages is filled, also after Esc. cancel is asked
// between lines: once it answers true the page is read to its end and the
// scan stops there with kEsc. A text longer than kMaxTextPages sets
// tooManyPages and is scanned no further. A text scanned to its end has its
// encoding decided from all its bytes (DecideTextEncoding), and is scanned
// again when that is not what its first block said.
Stop ScanPageStarts(Job& job, const CancelCheck& cancel);

// The state a page begins in, as it is recorded for it: the font fields and
// the line length each in a byte, underline and the continuation state.
PageFontState CurrentPageState(const Job& job);
// Records the start of the next page and reads its lines; kEsc when cancel
// answered true for one of them.
Stop ScanOnePage(Job& job, LineReader& reader, const CancelCheck& cancel);

// Fills sheetPages[1..sheetCount] for a booklet of pageCounter pages, in
// the signatures the booklet options ask for, and sets signatureCount.
void FillSheetTable(Job& job);
