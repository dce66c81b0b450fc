#include "settings/settings.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "platform/charset.h"
#include "platform/program_state.h"
#include "settings/settings_reader.h"

JobOptions jobOptions;
FontOptions fontOptions;
PageGeometry pageGeometry;
BookletOptions bookletOptions;
DerivedFlags derived;

namespace {
const bool recordsResetRegistered = (RegisterStateReset(ResetAllRecords), true);
}  // namespace

void SetDefaultSettings() {
  fontOptions = FontOptions{};
  jobOptions.CenterLine = "Y";
  jobOptions.BlankPageNote = "Y";
  pageGeometry = PageGeometry{};
}

void ResetAllRecords() {
  jobOptions = JobOptions{};
  derived = DerivedFlags{};
  bookletOptions = BookletOptions{};
  SetDefaultSettings();
  ComputeLinesPerPage();
}

void ClearJobTexts() {
  jobOptions.FileToPrint.clear();
  jobOptions.FileNameStamp.clear();
  jobOptions.DateStamp.clear();
  jobOptions.NumberPages.clear();
  jobOptions.HolePunchMargin.clear();
  jobOptions.Title.clear();
  jobOptions.TitleGiven.clear();
  jobOptions.SeriesII.clear();
}

std::string TitleInUtf8() {
  const JobOptions& job = jobOptions;
  if (!job.TitleGiven.empty() && charset::IsValidUtf8(job.TitleGiven) &&
      Text<80>(charset::TextToCells(job.TitleGiven)).view() == job.Title.view())
    return job.TitleGiven;
  return charset::CellsToName(job.Title.view());
}

void DeriveJobFlags() {
  derived.fileNameStampOn = !(jobOptions.FileNameStamp == "N");
  derived.dateStampOn = !(jobOptions.DateStamp == "N");
  derived.numberPagesOn = jobOptions.NumberPages == "Y";
  derived.lineLengthLimit = jobOptions.HolePunchMargin == "Y" ? 70 : 80;
  derived.seriesIIOn = jobOptions.SeriesII == "Y";
  derived.paperSize = ChosenPaperSize();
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

paper::Size ChosenPaperSize() {
  switch (bookletOptions.Paper) {
    case PaperChoice::kLetter:
      return paper::Size::kLetter;
    case PaperChoice::kA4:
      return paper::Size::kA4;
    case PaperChoice::kSystem:
      break;
  }
  return paper::FromSystem();
}

void ChoosePageGeometry() {
  if (pageGeometry.ReadFrom.empty()) pageGeometry = BuiltInGeometry(derived.paperSize);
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

void ComputeLinesPerPage() {
  double lines = std::trunc(pageGeometry.TextLengthInches * fontOptions.LinesPerInch);
  // Settings files can hold any number; keep the count inside the 16 bits it
  // is stored in (the run refuses page lengths it cannot print).
  if (!(lines > -32768.0)) lines = -32768.0;
  if (lines > 32767.0) lines = 32767.0;
  derived.linesPerPage = static_cast<int16_t>(lines);
}
