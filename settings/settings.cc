#include "settings/settings.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/charset.h"
#include "settings/settings_reader.h"

Settings DefaultSettings() {
  Settings s;
  s.job.CenterLine = "Y";
  s.job.BlankPageNote = "Y";
  return s;
}

void ClearJobTexts(JobOptions& job) {
  job.FileToPrint.clear();
  job.FileNameStamp.clear();
  job.DateStamp.clear();
  job.NumberPages.clear();
  job.HolePunchMargin.clear();
  job.Title.clear();
  job.TitleGiven.clear();
  job.SeriesII.clear();
}

std::string TitleInUtf8(const JobOptions& job) {
  if (!job.TitleGiven.empty() && charset::IsValidUtf8(job.TitleGiven) &&
      Text<80>(charset::TextToCells(job.TitleGiven)).view() == job.Title.view())
    return job.TitleGiven;
  return charset::CellsToName(job.Title.view());
}

DerivedFlags DeriveJobFlags(const JobOptions& job, const BookletOptions& booklet) {
  DerivedFlags d;
  d.fileNameStampOn = !(job.FileNameStamp == "N");
  d.dateStampOn = !(job.DateStamp == "N");
  d.numberPagesOn = job.NumberPages == "Y";
  d.lineLengthLimit = job.HolePunchMargin == "Y" ? 70 : 80;
  d.seriesIIOn = job.SeriesII == "Y";
  d.paperSize = ChosenPaperSize(booklet);
  return d;
}

const char* PaperChoiceName(PaperChoice choice) {
  switch (choice) {
    case PaperChoice::kLetter:
      return "LETTER";
    case PaperChoice::kA4:
      return "A4";
    case PaperChoice::kSystem:
      break;
  }
  return "SYSTEM";
}

std::string CreepText(double inches) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", inches);
  return text;
}

bool ParseCreep(std::string_view text, double* inches) {
  double value = 0;
  // ".005" is read as written.
  const std::string number =
      !text.empty() && text[0] == '.' ? "0" + std::string(text) : std::string(text);
  if (!ParseReal(number, &value) || !(value >= 0) || value > kMaxCreep + 1e-9) return false;
  *inches = value;
  return true;
}

bool PaperChoiceFromName(std::string_view name, PaperChoice* choice) {
  for (PaperChoice c : {PaperChoice::kSystem, PaperChoice::kLetter, PaperChoice::kA4}) {
    std::string_view known = PaperChoiceName(c);
    bool same = name.size() == known.size();
    for (std::size_t i = 0; same && i < name.size(); ++i)
      same = std::toupper(static_cast<unsigned char>(name[i])) == known[i];
    if (same) {
      *choice = c;
      return true;
    }
  }
  return false;
}

paper::Size ChosenPaperSize(const BookletOptions& booklet) {
  switch (booklet.Paper) {
    case PaperChoice::kLetter:
      return paper::Size::kLetter;
    case PaperChoice::kA4:
      return paper::Size::kA4;
    case PaperChoice::kSystem:
      break;
  }
  return paper::FromSystem();
}

PageGeometry ChosenPageGeometry(const PageGeometry& geometry, paper::Size paper) {
  return geometry.ReadFrom.empty() ? BuiltInGeometry(paper) : geometry;
}

PageGeometry BuiltInGeometry(paper::Size size) {
  if (size == paper::Size::kLetter) return PageGeometry{};
  // A4 landscape on a LaserJet: the sheet is 297 mm (8418.9 decipoints) wide
  // and the logical page begins 59 dots at 300 dpi (141.6 decipoints) in from
  // its left edge. The fold is the sheet's centre, 4209.4 - 141.6 = 4067.9
  // decipoints into the logical page. A page's text block is 80 columns of
  // the 17-pitch font, which a PCL 5 printer moves 18 dots (43.2 decipoints)
  // each: 3456 decipoints. Centred on its half it begins
  // 2104.7 - 141.6 - 1728 = 235.1 decipoints (column 5.44) in on the left
  // and 6314.2 - 141.6 - 1728 = 4444.6 (column 102.9) on the right; the
  // nearest columns leave each block within 0.027 inch of its half's centre.
  // The text is as tall as on Letter, so a text has the same pages on both.
  PageGeometry g;
  g.CenterLinePosition = 4068;
  g.LeftPageLeftMargin = 5;
  g.LeftPageRightMargin = 85;
  g.RightPageLeftMargin = 103;
  g.RightPageRightMargin = 183;
  return g;
}

int16_t LinesPerPage(const PageGeometry& geometry, const FontOptions& font) {
  double lines = std::trunc(geometry.TextLengthInches * font.LinesPerInch);
  // Settings files can hold any number; keep the count inside the 16 bits it
  // is stored in (the run refuses page lengths it cannot print).
  if (!(lines > -32768.0)) lines = -32768.0;
  if (lines > 32767.0) lines = 32767.0;
  return static_cast<int16_t>(lines);
}
