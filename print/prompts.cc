#include "print/prompts.h"

#include <string>

#include "platform/charset.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "print/completion_text.h"
#include "settings/settings.h"
#include "sink/printer.h"

namespace {

constexpr int kLightGrey = 7, kYellow = 14;

// Where the output went, when it is a file: below the screen's own texts.
// Before the run ends the file still holds what was there before: the
// output is put in its place as a whole when the run ends.
void ShowPrinterOutput(bool runEnded) {
  const std::string where = printer::Where();
  if (where.empty()) return;
  console::WriteLn();
  console::WriteLn("Printer output: " + charset::NameToCells(where));
  if (!runEnded) console::WriteLn("The file is put in place, whole, when the run ends.");
}

}  // namespace

std::string ReplacedCharactersNote(const Job& job) {
  const PrintRunState& run = job.run;
  const int32_t count = run.replacedChars;
  if (count <= 0) return {};
  if (count == 1) return "1 character prints as a close form or ?";
  return std::to_string(count) + " characters print as a close form or ?";
}

void ShowRefeedInstructions(const Job& job) {
  const PrintRunState& run = job.run;
  console::ClrScr();
  console::WriteLn("Now wait until the printer finishes.  It will have printed");
  if (run.signatureCount > 1) {
    console::WriteLn("the front sides of each signature, one after the other.  A");
  } else {
    console::WriteLn("the first and last pages, third and second to last, etc.  A");
  }
  console::Write("total  of  ");
  console::TextColor(kYellow);
  console::Write(std::to_string(run.sheetCount));
  console::Write(run.sheetCount == 1 ? "  sheet " : "  sheets  ");
  console::TextColor(kLightGrey);
  console::WriteLn("should  have  been  printed.   When");
  console::WriteLn("all printing has ceased, take the paper EXACTLY as it lies in");
  if (job.derived.seriesIIOn) {
    console::WriteLn("in the out tray and, WITHOUT TURNING OR ROTATING, place it back");
    console::WriteLn("in the paper tray.  The order and alignment should be correct.");
  } else {
    console::WriteLn("in the out tray, INVERT IT END FOR END and place it back in the");
    console::WriteLn("paper tray.  The order and alignment should be correct.");
  }
  console::WriteLn();
  console::WriteLn("When you are ready to start again, press the <ENTER> key");
  console::WriteLn("or \"Esc\" to abort.");
  ShowPrinterOutput(false);
}

void ShowCompletionScreen(const Job& job) {
  console::ClrScr();
  console::Window(8, 1, 80, 25);
  console::ClrScr();
  console::TextColor(kLightGrey);
  for (const std::string& line : CompletionLines(job)) console::WriteLn(line);
  console::WriteLn();
  console::WriteLn();
  console::WriteLn();
  ShowPrinterOutput(true);
  // Shown again here: the screens after the scan pass too quickly to read it
  // when the printer takes the output at once.
  if (const std::string note = ReplacedCharactersNote(job); !note.empty()) console::WriteLn(note);
  for (const std::string& note : printer::Notes()) console::WriteLn(charset::NameToCells(note));
  ReadKeyPress();
  console::Window(1, 1, 80, 25);
}
