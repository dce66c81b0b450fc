#include "run/command_line.h"

#include <string>
#include <vector>

#include "platform/args.h"
#include "platform/ascii.h"
#include "platform/charset.h"
#include "platform/console.h"
#include "platform/text.h"
#include "run/options.h"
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

void SetCopies(Settings& s, std::string_view after) {
  Text<2> copies = after;
  if (ValidCopies(copies)) {
    s.job.Copies = copies;
    ShowCopies(copies);
  } else {
    s.job.Copies = "1";
  }
}
void SetDateStamp(Settings& s, std::string_view) { s.job.DateStamp = "Y"; }
void SetFileNameStamp(Settings& s, std::string_view) { s.job.FileNameStamp = "Y"; }
void SetNoPageNumbers(Settings& s, std::string_view) { s.job.NumberPages = "N"; }
void SetNoHolePunch(Settings& s, std::string_view) { s.job.HolePunchMargin = "N"; }

// The booklet options the job form's F5 shows.
void SetPaperA4(Settings& s, std::string_view) { s.booklet.Paper = PaperChoice::kA4; }
void SetPaperLetter(Settings& s, std::string_view) { s.booklet.Paper = PaperChoice::kLetter; }
void SetDuplex(Settings& s, std::string_view) { s.booklet.Duplex = true; }
// Signatures of n sheets, n the digits that follow (at most two); 0 is one
// booklet. A count out of range or missing leaves the choice as it was.
void SetSignatures(Settings& s, std::string_view after) {
  int sheets = 0;
  std::size_t digits = 0;
  while (digits < 2 && digits < after.size() && after[digits] >= '0' && after[digits] <= '9')
    sheets = sheets * 10 + (after[digits++] - '0');
  if (digits > 0 && sheets <= kMaxSignatureSheets)
    s.booklet.SignatureSheets = static_cast<int16_t>(sheets);
}

// One row per switch letter (upper case; lower case means the same). The
// action gets the rest of the argument after the letter.
struct SwitchLetter {
  char letter;
  void (*apply)(Settings& settings, std::string_view after);
};
constexpr SwitchLetter kSwitchLetters[] = {
    {'C', SetCopies},        {'D', SetDateStamp},   {'F', SetFileNameStamp},
    {'P', SetNoPageNumbers}, {'W', SetNoHolePunch}, {'A', SetPaperA4},
    {'L', SetPaperLetter},   {'B', SetDuplex},      {'S', SetSignatures},
};

const SwitchLetter* FindSwitchLetter(char c) {
  c = UpperAscii(c);
  for (const SwitchLetter& s : kSwitchLetters)
    if (s.letter == c) return &s;
  return nullptr;
}

// Every character after the "/" is looked at in turn, also the digits a
// letter took as its number; characters that are no letter are passed over.
void ApplySwitches(Settings& settings, const Text<80>& a) {
  for (std::size_t j = 1; j < a.size(); ++j)
    if (const SwitchLetter* s = FindSwitchLetter(a[j]))
      s->apply(settings, a.view().substr(j + 1));
}

}  // namespace

void ParseCommandLine(Settings& settings) {
  std::vector<std::string> args;
  for (int i = 1; i <= ParamCount(); ++i) args.push_back(ParamStr(i));
  const SplitLine line = SplitCommandLine(args);
  const std::vector<std::string>& operands = line.operands;
  JobOptions& job = settings.job;
  // The name is kept whole; one too long for any path is no name at all
  // (cut short it would name another file).
  const std::string file = operands.empty() ? std::string() : operands[0];
  job.FileToPrint = file.size() <= job.FileToPrint.kCapacity ? file : std::string();
  job.Title.clear();
  job.TitleGiven.clear();
  job.FileNameStamp = "N";
  job.DateStamp = "N";
  job.NumberPages = "Y";
  job.HolePunchMargin = "Y";
  job.SeriesII = "Y";
  job.Copies = "1";
  for (std::size_t i = 1; i < operands.size(); ++i) {
    const std::string& arg = operands[i];
    Text<80> a(std::string_view{arg});
    if (a.front() == '/') {
      ApplySwitches(settings, a);
    } else {
      // A title holds code page 437 cells, as one typed on the form does;
      // a character the code page lacks prints in its closest form, as in
      // the text.
      job.Title += " ";
      job.Title += charset::TextToCells(arg);
      job.TitleGiven += (job.TitleGiven.empty() ? "" : " ") + arg;
    }
  }
  // Drop the blank put before the first word.
  job.Title.erase(0);
  // The options win over the switches and the settings files; a line with
  // a refused option never gets this far (AnswerBeforeScreen).
  std::string ignored;
  if (!line.error.empty() || !ApplyOptions(line, settings, &ignored)) return;
  // The form shows the copies only above itself, as for /C.
  for (const SplitLine::Given& given : line.options)
    if (given.option->longName == "copies") ShowCopies(job.Copies.view());
}

bool PreviewAtStart() { return Choices().preview; }
