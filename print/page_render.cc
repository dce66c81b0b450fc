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
std::string PageNumberText(const Job& job, int page) {
  char text[16];
  std::snprintf(text, sizeof text, "%3d", page + job.font.StartingPageNum - 1);
  return Text<5>(text).str();
}

// The print columns of a half, from its left margin to its right margin.
struct HalfMargins {
  int left, right;
};
HalfMargins MarginsOf(const Job& job, bool leftHalf) {
  const bool holePunch = job.derived.lineLengthLimit != 80;
  if (leftHalf)
    return {job.geometry.LeftPageLeftMargin,
            job.geometry.LeftPageRightMargin - (holePunch ? 10 : 0)};
  return {job.geometry.RightPageLeftMargin + (holePunch ? 10 : 0),
          job.geometry.RightPageRightMargin};
}

// A margin column is the page defaults' 17 pitch as the printer spaces it:
// its character width rounded to the printer's 1/300 inch, 0.06 inch.
constexpr double kColumnInches = 18.0 / 300;
constexpr double kDecipointsPerInch = 720;

// How far, in inches, the text of a half moves toward the fold: the creep
// for every sheet outside this one in its signature, but never past the fold.
double CreepShift(const Job& job, bool leftHalf, const HalfMargins& m) {
  const PrintRunState& run = job.run;
  const double creep = std::min(job.booklet.creep, kMaxCreep);
  if (!(creep > 0)) return 0;
  const int outside = SheetFromOutside(run.currentSheet, job.booklet.SignatureSheets);
  const double fold = job.geometry.CenterLinePosition / kDecipointsPerInch;
  const double room =
      leftHalf ? fold - (m.right + 1) * kColumnInches : m.left * kColumnInches - fold;
  return std::clamp(outside * creep, 0.0, std::max(room, 0.0));
}

// The margins of a half, its text moved toward the fold by the creep. A
// moved half keeps every column it had: the left half's right margin moves
// by whole columns, as far as the text or further.
void SendHalfMargins(const Job& job, bool leftHalf) {
  const HalfMargins m = MarginsOf(job, leftHalf);
  const double shift = CreepShift(job, leftHalf, m);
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
std::size_t HeaderRoom(const Job& job, bool leftHalf) {
  const HalfMargins m = MarginsOf(job, leftHalf);
  const int columns = m.right - m.left + 1;
  return static_cast<std::size_t>(std::clamp(columns, 0, 80));
}

// Appends the date stamp. A stamp that would end past column lastColumn
// moves left to end there, but not left of column floor, over what stands
// in its way, with a blank before it to keep it apart from a cut file name.
void AppendDateStamp(const Job& job, ColumnLine& header, std::size_t lastColumn, std::size_t floor) {
  const std::string_view date = job.derived.dateStampText.view();
  if (header.size() + date.size() > lastColumn) {
    std::size_t at = lastColumn > date.size() ? lastColumn - date.size() : 0;
    at = std::min(std::max(at, floor), header.size());
    header.CutTo(at);
    if (at > 0) header.BlankLast();
  }
  header.AppendCells(date);
}

void AppendFileName(const Job& job, ColumnLine& header) {
  header.AppendCells("File: ");
  header.AppendText(job.options.FileToPrint.view());
}

}  // namespace

std::string TrimSpaces(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

void SendPageDefaults(const Job& job) {
  const PrintRunState& run = job.run;
  // The stamp line prints in them: a UTF-8 text's carries its name whole.
  std::string s(run.utf8Output ? pcl::kSymbolSetUtf8 : pcl::kSymbolSetPc8);
  s += pcl::kFixedSpacing;
  s += pcl::kPitch17;
  s += pcl::kLineSpacing514;
  s += pcl::kTextLength70;
  s += pcl::kTopMargin5;
  SendGroup(s);
}

void DrawCenterRule(const Job& job) {
  if (!OptionOn(job.options.CenterLine)) return;
  std::string s = pcl::CursorAtDecipoints(job.geometry.CenterLinePosition, 0);
  s += pcl::Rule(1, job.geometry.CenterLineLength);
  SendGroup(s);
}

// The line spacing command last formatted, and the lines per inch it is for.
struct LineSpacingCache {
  double formattedFor = 0;
  std::string command;
};

void SendLineSpacing(const Job& job) {
  // Without a usable lines-per-inch value there is no spacing to send; the
  // printer keeps the one it has.
  if (job.font.LinesPerInch == 0) return;
  double spacing = 48.0 / job.font.LinesPerInch;
  if (!std::isfinite(spacing)) return;
  // Every page sends it, and the value seldom changes: format it once.
  LineSpacingCache& cache = ModuleState<LineSpacingCache>();
  if (cache.command.empty() || cache.formattedFor != job.font.LinesPerInch) {
    char field[64];
    std::snprintf(field, sizeof field, "%5.2f", spacing);
    Text<5> value = std::string_view(field);
    cache.command = pcl::LineSpacing(TrimSpaces(value.view()));
    cache.formattedFor = job.font.LinesPerInch;
  }
  SendGroup(cache.command);
}

void ApplyFontRecord(Job& job, const PageFontState& state) {
  job.font.SetFont(state.Font());
  job.font.MaxCharsPerLine = state.maxCharsPerLine;
}

void RestorePageFont(Job& job, int page) {
  PrintRunState& run = job.run;
  const PageFontState& state = run.pageFont[page];
  ApplyFontRecord(job, state);
  run.underlineOn = state.underline != 0;
  // The page begins as the scan saw it, whatever page was rendered before.
  run.continuationPending = state.continuation;
  SendGroup(run.underlineOn ? pcl::kUnderlineOn : pcl::kUnderlineOff);
}

void SelectPageFont(const Job& job) {
  const PrintRunState& run = job.run;
  SendLineSpacing(job);
  if (run.utf8Output) {
    SendGroup(std::string(pcl::kSymbolSetUtf8) + FontSequence(job.font.Font()));
    return;
  }
  std::string s(job.font.Typeface >= 4 && run.utf8Text ? pcl::kSymbolSetWindowsLatin1
                                                               : pcl::kSymbolSetAscii);
  s += FontSequence(job.font.Font());
  if (job.font.Typeface < 4) s += pcl::kSymbolSetPc8;
  SendGroup(s);
}

void WritePageHeader(const Job& job, int page, bool leftHalf) {
  const PrintRunState& run = job.run;
  const std::size_t lastColumn = HeaderRoom(job, leftHalf);
  // In UTF-8 the file name keeps every character of its name.
  ColumnLine header(run.utf8Output);
  if (leftHalf) {
    if (job.derived.numberPagesOn) header.AppendCells(PageNumberText(job, page));
    header.PadTo(18);
    if (job.derived.fileNameStampOn) AppendFileName(job, header);
    header.PadTo(48);
    if (job.derived.dateStampOn) AppendDateStamp(job, header, lastColumn, 18);
  } else {
    const std::string number = PageNumberText(job, page);
    const std::size_t numberWidth = job.derived.numberPagesOn ? 9 + number.size() : 0;
    if (job.derived.fileNameStampOn) AppendFileName(job, header);
    header.PadTo(27);
    if (job.derived.dateStampOn)
      AppendDateStamp(job, header, lastColumn > numberWidth ? lastColumn - numberWidth : 0, 0);
    header.PadTo(59);
    if (job.derived.numberPagesOn) {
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

void WriteBlankPageNote(Job& job) {
  PrintRunState& run = job.run;
  if (OptionOn(job.options.BlankPageNote)) {
    std::string s;
    for (int i = 0; i < kBlankNoteEmptyLines; ++i) s += pcl::kLineEnd;
    s += CenterText(kBlankPageNote, 80);
    s += pcl::kLineEnd;
    SendGroup(s);
  }
  run.lineCounter = job.derived.linesPerPage;
}

Stop RenderPage(Job& job, int page, bool leftHalf, LineReader& reader,
                const CancelCheck& cancel) {
  PrintRunState& run = job.run;
  if (page < 1 || page > kMaxPages) return Stop::kDone;
  SendPageDefaults(job);
  if (!leftHalf) DrawCenterRule(job);

  SendHalfMargins(job, leftHalf);

  run.lineCounter = 0;
  WritePageHeader(job, page, leftHalf);
  run.lineCounter = 2;

  RestorePageFont(job, page);
  SelectPageFont(job);

  if (page != 1 && run.pageStart[page] == 0) {
    SendPageDefaults(job);
    WriteBlankPageNote(job);
    return Stop::kDone;
  }

  Text<255> lineBuffer;
  while (run.lineCounter < job.derived.linesPerPage && !reader.AtEnd()) {
    if (cancel && cancel()) return Stop::kEsc;
    ++run.lineCounter;
    if (reader.Read(lineBuffer) == LineEnd::kFormFeed) run.lineCounter = job.derived.linesPerPage;
    printer::WriteLine(lineBuffer.view());
  }
  return Stop::kDone;
}

void EjectPage() { SendGroup(pcl::kFormFeed); }
