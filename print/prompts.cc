#include "print/prompts.h"

#include <algorithm>
#include <string>

#include "platform/charset.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/printer.h"
#include "settings/settings.h"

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

std::string Sheets(int count) { return std::to_string(count) + (count == 1 ? " sheet" : " sheets"); }

// "1, 3, 5, 7": the first page on the front of each of the first sheets, the
// order the sheets go in.
std::string FirstSheetsOrder() {
  const int count = std::min<int>(printRun.sheetCount, 4);
  std::string order;
  for (int s = 1; s <= count; ++s) {
    if (s > 1) order += ", ";
    order += std::to_string(printRun.sheetPages[s].frontRight);
  }
  return order;
}

// How the stack comes out: in order with the duplex unit, to be put in
// order after two passes.
std::vector<std::string> StackLines(bool signatures) {
  if (bookletOptions.Duplex)
    return {"OK, you're all done.  Take the stack EXACTLY as it lies in the",
            "out tray: the sheets are in order."};
  if (!signatures)
    return {"OK, you're all done.  Now just stack the pages together in ",
            "order 1, 3, 5, 7, etc.  Staple on the middle line and fold "};
  return {"OK, you're all done.  Now just stack the pages together in ",
          "order " + FirstSheetsOrder() + ", etc."};
}

}  // namespace

std::string ReplacedCharactersNote() {
  const int32_t count = printRun.replacedChars;
  if (count <= 0) return {};
  if (count == 1) return "1 character prints as a close form or ?";
  return std::to_string(count) + " characters print as a close form or ?";
}

std::vector<std::string> CompletionLines() {
  const int signatures = printRun.signatureCount;
  if (signatures <= 1) {
    std::vector<std::string> lines = StackLines(false);
    if (bookletOptions.Duplex) {
      lines.insert(lines.end(), {"Staple on the middle line and fold in half.  Odd numbered pages",
                                 "should be on the right and even on the left.  Don't forget to",
                                 "add your cover before stapling if you included the cover option."});
    } else {
      lines.insert(lines.end(), {"in half.  Odd numbered pages should be on the right and even",
                                 "on the left.  Don't forget to add your cover before stapling",
                                 "if you included the cover option."});
    }
    return lines;
  }
  const int each = bookletOptions.SignatureSheets;
  const int last = printRun.sheetCount - (signatures - 1) * each;
  std::vector<std::string> lines = StackLines(true);
  lines.push_back("The booklet is in " + std::to_string(signatures) + " signatures of " +
                  Sheets(each) + (last != each ? " (the last of " + Sheets(last) + ")" : "") + ":");
  lines.insert(lines.end(), {"take them off the stack in order and fold each one in half on",
                             "its own, then stack the folded signatures in order and staple",
                             "or sew them along the fold.  Odd numbered pages should be on the",
                             "right and even on the left.  Don't forget to add your cover",
                             "before binding if you included the cover option."});
  return lines;
}

void ShowRefeedInstructions() {
  console::ClrScr();
  console::WriteLn("Now wait until the printer finishes.  It will have printed");
  if (printRun.signatureCount > 1) {
    console::WriteLn("the front sides of each signature, one after the other.  A");
  } else {
    console::WriteLn("the first and last pages, third and second to last, etc.  A");
  }
  console::Write("total  of  ");
  console::TextColor(kYellow);
  console::Write(std::to_string(printRun.sheetCount));
  console::Write(printRun.sheetCount == 1 ? "  sheet " : "  sheets  ");
  console::TextColor(kLightGrey);
  console::WriteLn("should  have  been  printed.   When");
  console::WriteLn("all printing has ceased, take the paper EXACTLY as it lies in");
  if (derived.seriesIIOn) {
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

void ShowCompletionScreen() {
  console::ClrScr();
  console::Window(8, 1, 80, 25);
  console::ClrScr();
  console::TextColor(kLightGrey);
  for (const std::string& line : CompletionLines()) console::WriteLn(line);
  console::WriteLn();
  console::WriteLn();
  console::WriteLn();
  ShowPrinterOutput(true);
  // Shown again here: the screens after the scan pass too quickly to read it
  // when the printer takes the output at once.
  if (const std::string note = ReplacedCharactersNote(); !note.empty()) console::WriteLn(note);
  for (const std::string& note : printer::Notes()) console::WriteLn(charset::NameToCells(note));
  ReadKeyPress();
  console::Window(1, 1, 80, 25);
}
