#include "print/page_render.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/program_state.h"
#include "platform/text.h"
#include "print/column_line.h"
#include "print/escape_commands.h"
#include "print/line_reader.h"
#include "print/pcl.h"
#include "print/printer_output.h"
#include "print/sheet_order.h"
#include "print/text_file.h"
#include "settings/settings.h"
#include "sink/printer.h"

namespace {

constexpr std::string_view kBlankPageNote = "This page intentionally left blank.";
constexpr int kBlankNoteEmptyLines = 30;

bool OptionOn(const Text<2>& option) { return option.front() == 'Y'; }

// Right-aligned in 3 columns; a wider number takes at most 5, so the stamp
// stays inside its half whatever starting number was set.
std::string PageNumberText(int page) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", page + fontOptions.StartingPageNum - 1);
  return Text<5>(text).str();
}

// The print columns of a half, from its left margin to its right margin.
struct HalfMargins {
  int left, right;
};
HalfMargins MarginsOf(bool leftHalf) {
  const bool holePunch = derived.lineLengthLimit != 80;
  if (leftHalf)
    return {pageGeometry.LeftPageLeftMargin,
            pageGeometry.LeftPageRightMargin - (holePunch ? 10 : 0)};
  return {pageGeometry.RightPageLeftMargin + (holePunch ? 10 : 0),
          pageGeometry.RightPageRightMargin};
}

// A margin column is the page defaults' 17 pitch as the printer spaces it:
// its character width rounded to the printer's 1/300 inch, 0.06 inch.
constexpr double kColumnInches = 18.0 / 300;
constexpr double kDecipointsPerInch = 720;

// How far, in inches, the text of a half moves toward the fold: the creep
// for every sheet outside this one in its signature, but never past the fold.
double CreepShift(const PrintRunState& run, bool leftHalf, const HalfMargins& m) {
  const double creep = std::min(bookletOptions.creep, kMaxCreep);
  if (!(creep > 0)) return 0;
  const int outside = SheetFromOutside(run.currentSheet, bookletOptions.SignatureSheets);
  const double fold = pageGeometry.CenterLinePosition / kDecipointsPerInch;
  const double room =
      leftHalf ? fold - (m.right + 1) * kColumnInches : m.left * kColumnInches - fold;
  return std::clamp(outside * creep, 0.0, std::max(room, 0.0));
}

// The margins of a half, its text moved toward the fold by the creep. A
// moved half keeps every column it had: the left half's right margin moves
// by whole columns, as far as the text or further.
void SendHalfMargins(const PrintRunState& run, bool leftHalf) {
  const HalfMargins m = MarginsOf(leftHalf);
  const double shift = CreepShift(run, leftHalf, m);
  std::string s(pcl::kClearMargins);
  if (shift <= 0) {
    s += pcl::Margins(m.left, m.right);
  } else {
    const int right =
        leftHalf ? m.right + static_cast<int>(std::ceil(shift / kColumnInches - 1e-9)) : m.right;
    const double left = m.left * kColumnInches + (leftHalf ? shift : -shift);
    s += pcl::RightMargin(right);
    s += pcl::FineLeftMargin(left);
  }
  s += pcl::kCarriageReturn;
  SendGroup(s);
}

// How many characters of the stamp line a half prints: the printer keeps
// both margin columns and drops what passes the right one; the line itself
// holds at most 80.
std::size_t HeaderRoom(bool leftHalf) {
  const HalfMargins m = MarginsOf(leftHalf);
  const int columns = m.right - m.left + 1;
  return static_cast<std::size_t>(std::clamp(columns, 0, 80));
}

// Appends the date stamp. A stamp that would end past column lastColumn
// moves left to end there, but not left of column floor, over what stands
// in its way, with a blank before it to keep it apart from a cut file name.
void AppendDateStamp(ColumnLine& header, std::size_t lastColumn, std::size_t floor) {
  const std::string_view date = derived.dateStampText.view();
  if (header.size() + date.size() > lastColumn) {
    std::size_t at = lastColumn > date.size() ? lastColumn - date.size() : 0;
    at = std::min(std::max(at, floor), header.size());
    header.CutTo(at);
    if (at > 0) header.BlankLast();
  }
  header.AppendCells(date);
}

void AppendFileName(ColumnLine& header) {
  header.AppendCells("File: ");
  header.AppendText(jobOptions.FileToPrint.view());
}

}  // namespace

std::string TrimSpaces(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

void SendPageDefaults(const PrintRunState& run) {
  // The stamp line prints in them: a UTF-8 text's carries its name whole.
  std::string s(run.utf8Output ? pcl::kSymbolSetUtf8 : pcl::kSymbolSetPc8);
  s += pcl::kFixedSpacing;
  s += pcl::kPitch17;
  s += pcl::kLineSpacing514;
  s += pcl::kTextLength70;
  s += pcl::kTopMargin5;
  SendGroup(s);
}

void DrawCenterRule() {
  if (!OptionOn(jobOptions.CenterLine)) return;
  std::string s = pcl::CursorAtDecipoints(pageGeometry.CenterLinePosition, 0);
  s += pcl::Rule(1, pageGeometry.CenterLineLength);
  SendGroup(s);
}

// The line spacing command last formatted, and the lines per inch it is for.
struct LineSpacingCache {
  double formattedFor = 0;
  std::string command;
};

void SendLineSpacing() {
  // Without a usable lines-per-inch value there is no spacing to send; the
  // printer keeps the one it has.
  if (fontOptions.LinesPerInch == 0) return;
  double spacing = 48.0 / fontOptions.LinesPerInch;
  if (!std::isfinite(spacing)) return;
  // Every page sends it, and the value seldom changes: format it once.
  LineSpacingCache& cache = ModuleState<LineSpacingCache>();
  if (cache.command.empty() || cache.formattedFor != fontOptions.LinesPerInch) {
    char field[64];
    std::snprintf(field, sizeof field, "%5.2f", spacing);
    Text<5> value = std::string_view(field);
    cache.command = pcl::LineSpacing(TrimSpaces(value.view()));
    cache.formattedFor = fontOptions.LinesPerInch;
  }
  SendGroup(cache.command);
}

void ApplyFontRecord(const PageFontState& state) {
  fontOptions.SetFont(state.Font());
  fontOptions.MaxCharsPerLine = state.maxCharsPerLine;
}

void RestorePageFont(PrintRunState& run, int page) {
  const PageFontState& state = run.pageFont[page];
  ApplyFontRecord(state);
  run.underlineOn = state.underline != 0;
  // The page begins as the scan saw it, whatever page was rendered before.
  run.continuationPending = state.continuation;
  SendGroup(run.underlineOn ? pcl::kUnderlineOn : pcl::kUnderlineOff);
}

void SelectPageFont(const PrintRunState& run) {
  SendLineSpacing();
  if (run.utf8Output) {
    SendGroup(std::string(pcl::kSymbolSetUtf8) + FontSequence(fontOptions.Font()));
    return;
  }
  std::string s(fontOptions.Typeface >= 4 && run.utf8Text ? pcl::kSymbolSetWindowsLatin1
                                                               : pcl::kSymbolSetAscii);
  s += FontSequence(fontOptions.Font());
  if (fontOptions.Typeface < 4) s += pcl::kSymbolSetPc8;
  SendGroup(s);
}

void WritePageHeader(const PrintRunState& run, int page, bool leftHalf) {
  const std::size_t lastColumn = HeaderRoom(leftHalf);
  // In UTF-8 the file name keeps every character of its name.
  ColumnLine header(run.utf8Output);
  if (leftHalf) {
    if (derived.numberPagesOn) header.AppendCells(PageNumberText(page));
    header.PadTo(18);
    if (derived.fileNameStampOn) AppendFileName(header);
    header.PadTo(48);
    if (derived.dateStampOn) AppendDateStamp(header, lastColumn, 18);
  } else {
    const std::string number = PageNumberText(page);
    const std::size_t numberWidth = derived.numberPagesOn ? 9 + number.size() : 0;
    if (derived.fileNameStampOn) AppendFileName(header);
    header.PadTo(27);
    if (derived.dateStampOn)
      AppendDateStamp(header, lastColumn > numberWidth ? lastColumn - numberWidth : 0, 0);
    header.PadTo(59);
    if (derived.numberPagesOn) {
      // A long file name gives way: the number stays in the last columns,
      // and in a half narrower than the number its blanks give way first.
      if (header.size() + numberWidth > lastColumn)
        header.CutTo(lastColumn > numberWidth ? lastColumn - numberWidth : 0);
      std::string tail = "         " + number;
      if (tail.size() > lastColumn)
        tail.erase(0, std::min(tail.size() - lastColumn, std::size_t{9}));
      header.AppendCells(tail);
    }
  }
  // Neither half's line passes its print columns.
  header.CutTo(std::min<std::size_t>(lastColumn, 80));
  std::string s = header.Bytes();
  s += pcl::kLineEnd;
  s += pcl::kLineEnd;
  SendGroup(s);
}

void WriteBlankPageNote(PrintRunState& run) {
  if (OptionOn(jobOptions.BlankPageNote)) {
    std::string s;
    for (int i = 0; i < kBlankNoteEmptyLines; ++i) s += pcl::kLineEnd;
    s += CenterText(kBlankPageNote, 80);
    s += pcl::kLineEnd;
    SendGroup(s);
  }
  run.lineCounter = derived.linesPerPage;
}

Stop RenderPage(PrintRunState& run, int page, bool leftHalf, LineReader& reader,
                const CancelCheck& cancel) {
  if (page < 1 || page > kMaxPages) return Stop::kDone;
  SendPageDefaults(run);
  if (!leftHalf) DrawCenterRule();

  SendHalfMargins(run, leftHalf);

  run.lineCounter = 0;
  WritePageHeader(run, page, leftHalf);
  run.lineCounter = 2;

  RestorePageFont(run, page);
  SelectPageFont(run);

  if (page != 1 && run.pageStart[page] == 0) {
    SendPageDefaults(run);
    WriteBlankPageNote(run);
    return Stop::kDone;
  }

  Text<255> lineBuffer;
  while (run.lineCounter < derived.linesPerPage && !reader.AtEnd()) {
    if (cancel && cancel()) return Stop::kEsc;
    ++run.lineCounter;
    if (reader.Read(lineBuffer) == LineEnd::kFormFeed) run.lineCounter = derived.linesPerPage;
    printer::Write(lineBuffer.view());
    printer::Write(pcl::kLineEnd);
    printer::Flush();
  }
  return Stop::kDone;
}

void EjectPage() { SendGroup(pcl::kFormFeed); }
