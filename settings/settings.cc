#include "settings/settings.h"

#include <cmath>

#include "platform/program_state.h"

JobOptions jobOptions;
FontOptions fontOptions;
PageGeometry pageGeometry;
DerivedFlags derived;
PrintRunState printRun;

namespace {
const bool recordsResetRegistered = (RegisterStateReset(ResetAllRecords), true);
}  // namespace

void SetDefaultSettings() {
  fontOptions = FontOptions{};
  printRun.underlineOn = false;
  printRun.textFileOpen = false;
  jobOptions.CenterLine = "Y";
  jobOptions.BlankPageNote = "Y";
  pageGeometry = PageGeometry{};
}

void ResetAllRecords() {
  jobOptions = JobOptions{};
  derived = DerivedFlags{};
  printRun = PrintRunState{};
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
  jobOptions.SeriesII.clear();
}

void DeriveJobFlags() {
  derived.fileNameStampOn = !(jobOptions.FileNameStamp == "N");
  derived.dateStampOn = !(jobOptions.DateStamp == "N");
  derived.numberPagesOn = jobOptions.NumberPages == "Y";
  derived.lineLengthLimit = jobOptions.HolePunchMargin == "Y" ? 70 : 80;
  derived.seriesIIOn = jobOptions.SeriesII == "Y";
}

void ComputeLinesPerPage() {
  double lines = std::trunc(pageGeometry.TextLengthInches * fontOptions.LinesPerInch);
  // Settings files can hold any number; keep the count inside the 16 bits it
  // is stored in (the run refuses page lengths it cannot print).
  if (!(lines > -32768.0)) lines = -32768.0;
  if (lines > 32767.0) lines = 32767.0;
  derived.linesPerPage = static_cast<int16_t>(lines);
}
