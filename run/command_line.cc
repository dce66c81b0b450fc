#include "run/command_line.h"

#include <string>

#include "platform/args.h"
#include "platform/console.h"
#include "platform/text.h"
#include "settings/settings.h"

namespace {

// Only a plain count of copies may go into the printer's copies command: a
// sign or a "$" would make it a relative or malformed command, and zero
// copies would print nothing at all.
bool ValidCopies(std::string_view text) {
  if (text.empty()) return false;
  bool nonzero = false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    if (c != '0') nonzero = true;
  }
  return nonzero;
}

// Shown above the job form, padded so a shorter count covers a longer one.
void ShowCopies(std::string_view copies) {
  std::string echo = std::string(copies) + " Copies";
  echo.resize(9, ' ');
  console::GotoXY(35, 1);
  console::Write(echo);
  console::TextColor(7);
}

// /Sn: signatures of n sheets, n the digits that follow (at most two); 0 is
// one booklet. A count out of range leaves the choice as it was.
void ApplySignatureSwitch(std::string_view after) {
  int sheets = 0;
  std::size_t digits = 0;
  while (digits < 2 && digits < after.size() && after[digits] >= '0' && after[digits] <= '9')
    sheets = sheets * 10 + (after[digits++] - '0');
  if (digits > 0 && sheets <= kMaxSignatureSheets)
    bookletOptions.SignatureSheets = static_cast<int16_t>(sheets);
}

void ApplySwitches(const Text<80>& a) {
  for (std::size_t j = 1; j < a.size(); ++j) {
    switch (a[j]) {
      case 'C':
      case 'c': {
        Text<2> copies = a.view().substr(j + 1);
        if (ValidCopies(copies)) {
          jobOptions.Copies = copies;
          ShowCopies(copies);
        } else {
          jobOptions.Copies = "1";
        }
        // The copies digits are walked over as letters too; they match none.
        break;
      }
      case 'D':
      case 'd':
        jobOptions.DateStamp = "Y";
        break;
      case 'F':
      case 'f':
        jobOptions.FileNameStamp = "Y";
        break;
      case 'P':
      case 'p':
        jobOptions.NumberPages = "N";
        break;
      case 'W':
      case 'w':
        jobOptions.HolePunchMargin = "N";
        break;
      case 'A':
      case 'a':
        bookletOptions.Paper = PaperChoice::kA4;
        break;
      case 'L':
      case 'l':
        bookletOptions.Paper = PaperChoice::kLetter;
        break;
      case 'B':
      case 'b':
        bookletOptions.Duplex = true;
        break;
      case 'S':
      case 's':
        // Its digits are walked over as letters too, as the copies' are.
        ApplySignatureSwitch(a.view().substr(j + 1));
        break;
      default:
        break;
    }
  }
}

}  // namespace

void ParseCommandLine() {
  JobOptions& job = jobOptions;
  job.FileToPrint = ParamStr(1);
  job.Title.clear();
  job.FileNameStamp = "N";
  job.DateStamp = "N";
  job.NumberPages = "Y";
  job.HolePunchMargin = "Y";
  job.SeriesII = "Y";
  job.Copies = "1";
  for (int i = 2; i <= ParamCount(); ++i) {
    std::string arg = ParamStr(i);
    Text<80> a(std::string_view{arg});
    if (a.front() == '/') {
      ApplySwitches(a);
    } else {
      job.Title += " ";
      job.Title += arg;
    }
  }
  // Drop the blank put before the first word.
  job.Title.erase(0);
}
