// Page rendering: one logical page, the left or the right half of a landscape
// sheet side, as PCL: page defaults, the margins of its half, the stamp line,
// the font the page begins with, then its lines from the text file.
#pragma once

#include <string>
#include <string_view>

#include "platform/number_text.h"  // FormatOneDecimal, used for margins and rules
#include "print/line_reader.h"
#include "print/stop.h"
#include "print/job.h"

// Writes page (1..600) of the job whose state run is on the left or right
// half, its lines from reader, whose text must stand at the page's
// pageStart entry. cancel is asked
// before each line: true returns kEsc at once, writing nothing more.
Stop RenderPage(Job& job, int page, bool leftHalf, LineReader& reader,
                const CancelCheck& cancel);
// The form feed that prints a sheet side.
void EjectPage();
// The rule along the fold, when JobOptions.CenterLine is "Y".
void DrawCenterRule(const Job& job);

// Leading and trailing blanks removed.
std::string TrimSpaces(std::string_view text);

// The steps of RenderPage.
void SendPageDefaults(const Job& job);
void SendLineSpacing(const Job& job);
// Puts a page's recorded font and line length into the job's font. The scan goes
// on from each record too, so that a value beyond a byte or a negative line
// length breaks lines in the scan exactly as on the printed page.
void ApplyFontRecord(Job& job, const PageFontState& state);
void RestorePageFont(Job& job, int page);
void SelectPageFont(const Job& job);
void WritePageHeader(const Job& job, int page, bool leftHalf);
void WriteBlankPageNote(Job& job);
