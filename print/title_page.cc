#include "print/title_page.h"

#include <string>

#include "platform/console.h"
#include "platform/keys.h"
#include "print/column_line.h"
#include "print/line_reader.h"
#include "print/page_render.h"
#include "print/pcl.h"
#include "print/printer_output.h"
#include "settings/settings.h"
#include "sink/printer.h"
#include "ui/frames.h"

namespace {

constexpr const FrameSet& kFrame = kDoubleFrame;
constexpr int kFrameTopRow = 16;

// True when the user wants a title page; the title typed is kept.
bool AskForTitle(JobOptions& options) {
  console::Write("Do you want a title page? (Y/N) ");
  const KeyPress key = ReadKeyPress();
  if (!key.extended) console::WriteChar(key.code);  // an extended key means no
  console::WriteLn();
  if (!key.Is('Y') && !key.Is('y')) return false;
  console::ClrScr();
  console::WriteLn("Max length 40 characters");
  int col = console::WhereX(), row = console::WhereY();
  console::Write("________________________________________");
  console::GotoXY(col, row);
  options.Title = console::ReadLine(80);
  return true;
}

void SendFrameLine(int row, int col, const ColumnLine& characters) {
  std::string s = pcl::CursorAt(row, col);
  s += characters.Bytes();
  SendGroup(s);
}

// Frame characters (code page 437 cells) in the cover's symbol set.
ColumnLine FrameLine(bool utf8Output, const std::string& cells) {
  ColumnLine line(utf8Output);
  line.AppendCells(cells);
  return line;
}

// The title as the cover prints it: its cells in PC-8, its characters in
// UTF-8.
ColumnLine TitleColumns(const JobOptions& options, bool utf8Output) {
  ColumnLine title(utf8Output);
  if (utf8Output)
    title.AppendText(TitleInUtf8(options));
  else
    title.AppendCells(options.Title.view());
  return title;
}

// How far right of its place on Letter the cover stands: it moves with the
// centre of the sheet's right half, which on A4 lies 0.523 inch further
// right (6172.6 against 5796 decipoints into the logical page): 5 columns at
// the frame's 10 characters an inch, 9 at the credit line's 17.
struct CoverShift {
  int frameColumns = 0;
  int lineColumns = 0;
};
CoverShift ShiftForPaper(paper::Size paper) {
  if (paper == paper::Size::kA4) return {5, 9};
  return {};
}

}  // namespace

void PrintTitlePage(Job& job) {
  PrintRunState& run = job.run;
  if (job.options.Title.empty() && !AskForTitle(job.options)) return;
  run.coverPrinted = true;
  const bool utf8 = run.utf8Output;
  // The cover is a sheet of its own, printed on one side.
  if (job.booklet.Duplex) SendGroup(pcl::kSimplex);
  DrawCenterRule(job);
  const CoverShift shift = ShiftForPaper(job.derived.paperSize);

  const ColumnLine title = TitleColumns(job.options, utf8);
  const int len = static_cast<int>(title.size());
  std::string s(utf8 ? pcl::kSymbolSetUtf8 : pcl::kSymbolSetPc8);
  SendGroup(s);
  s = pcl::kTitleTextLength;
  s += pcl::kFixedPitch10;
  s += pcl::kSixLinesPerInch;
  SendGroup(s);

  // The frame rows are as long as the title row, whatever the title's length,
  // so the frame always closes.
  const int col = (55 - (len + 4)) / 2 + 53 + shift.frameColumns;
  const std::string bar(static_cast<std::size_t>(len + 2), kFrame.horizontal);
  const std::string gap(static_cast<std::size_t>(len + 2), ' ');
  SendFrameLine(kFrameTopRow, col, FrameLine(utf8, kFrame.topLeft + bar + kFrame.topRight));
  SendFrameLine(kFrameTopRow + 1, col,
                FrameLine(utf8, kFrame.vertical + gap + kFrame.vertical));
  ColumnLine titleLine = FrameLine(utf8, std::string(1, kFrame.vertical) + " ");
  titleLine.Append(title);
  titleLine.AppendCells(std::string(" ") + kFrame.vertical);
  SendFrameLine(kFrameTopRow + 2, col, titleLine);
  SendFrameLine(kFrameTopRow + 3, col,
                FrameLine(utf8, kFrame.vertical + gap + kFrame.vertical));
  SendFrameLine(kFrameTopRow + 4, col,
                FrameLine(utf8, kFrame.bottomLeft + bar + kFrame.bottomRight));

  s = pcl::kPitch17;
  s += pcl::kLineSpacing514;
  s += pcl::kTextLength70;
  s += pcl::kTopMargin5;
  SendGroup(s);

  s = pcl::WholeColumnMargins(91 + shift.lineColumns, 171 + shift.lineColumns);
  s += pcl::kCarriageReturn;
  SendGroup(s);
  s = pcl::CursorAt(62, 95 + shift.lineColumns);
  SendGroup(s);

  s = CenterText("Prepared by QUIRETTE -- " + job.derived.dateStampText.str(), 80);
  s += pcl::kLineEnd;
  SendGroup(s);
}
