/*
 * Builds the closing instructions for a print job as a list of finished screen lines.
 * CompletionLines asks the printer layer where the output went and hands the job to one of three
 * builders, for moving paper, a PDF or a PCL file. The builders only read the job, so the sheet
 * table and counts in job.run must be filled before the call. Prose goes through Append, which
 * wraps it; shell commands are pushed as lines of their own, because wrapping would drop their
 * indent and could split them.
 */
#include "print/completion_text.h"

#include "platform/charset.h"
#include "print/sheet_order.h"
#include "render/pdf_name.h"
#include "settings/settings.h"
#include "sink/printer.h"

namespace {

// Lines of the screen are kept to this, inside the window's 73 columns.
constexpr std::size_t kLineWidth = 68;

// The text broken at blanks into lines of at most kLineWidth characters.
std::vector<std::string> WrapWords(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  while (!text.empty()) {
    // Two blanks in a row give an empty word, which adds one more blank to a line already begun,
    // so the double blank after a sentence is kept. At a line's start an empty word adds nothing,
    // so no line opens with a blank.
    const std::size_t end = text.find(' ');
    const std::string_view word = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The 1 is the blank before the word: 63 characters and "pages" make 69, past 68, so the word
    // opens the next line. A word longer than the width is not split and stands alone on an
    // overlong line.
    if (!line.empty() && line.size() + 1 + word.size() > kLineWidth) {
      lines.push_back(line);
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void Append(std::vector<std::string>& lines, std::string_view text) {
  for (std::string& line : WrapWords(text)) lines.push_back(std::move(line));
}

// The number printed on booklet page p.
std::string Printed(const Job& job, int page) {
  // Booklet pages count from 1: with a StartingPageNum of 5, page 16 prints as 20.
  return std::to_string(page + job.font.StartingPageNum - 1);
}

std::string Sheets(int count) {
  return std::to_string(count) + (count == 1 ? " sheet" : " sheets");
}

// "sheets 5-8", "sheet 9": the sheets from first, count of them.
std::string SheetRange(int first, int count) {
  if (count == 1) return "sheet " + std::to_string(first);
  return "sheets " + std::to_string(first) + "-" + std::to_string(first + count - 1);
}

std::string OutputName() { return ShellQuoted(charset::NameToCells(printer::Where())); }

// The sheets as they come off the printer, and what to do with them.
std::vector<std::string> PaperLines(const Job& job) {
  const PrintRunState& run = job.run;
  const StackHandling handling = HandlingAfterPrinting(job.booklet.Duplex, job.derived.seriesIIOn);
  const SheetPages& outer = run.sheetPages[1];
  const std::string front =
      "the sheet with pages " + Printed(job, outer.frontLeft) + " and " +
      Printed(job, outer.frontRight);
  std::vector<std::string> lines;
  std::string cover;
  if (run.coverPrinted)
    cover = handling.coverOnTop ? ", under the cover" : ", the cover at the bottom";
  if (handling.turnOver) {
    Append(lines, "OK, you're all done.  Turn the whole stack over: " + front +
                      " then lies face up on top" + cover + ".");
  } else {
    Append(lines, "OK, you're all done.  Take the stack as it lies: " + front +
                      " is face up on top" + cover + ".");
  }
  const int signatures = run.signatureCount;
  // SignatureLines needs at least two signatures, since it names the first and the last range
  // separately and would list the same sheets twice for one.
  if (signatures <= 1) {
    lines.insert(lines.end(), {"Staple on the middle line and fold in half.  Odd numbered pages",
                               "should be on the right and even on the left."});
  } else {
    const std::vector<std::string> fold =
        SignatureLines(signatures, job.booklet.SignatureSheets, run.sheetCount);
    lines.insert(lines.end(), fold.begin(), fold.end());
  }
  if (run.coverPrinted)
    Append(lines,
           "Fold the cover with its title outside and put it around the booklet"
           " before you staple or sew.");
  return lines;
}

// Pages of the PDF: one per sheet side in the order printed, the cover last.
std::vector<std::string> PdfLines(const Job& job) {
  const PrintRunState& run = job.run;
  const int sheets = run.sheetCount;
  // The cover adds a single page after both sides of the sheets: 4 sheets and a cover make 2 * 4 +
  // 1 = 9.
  const int last = 2 * sheets + (run.coverPrinted ? 1 : 0);
  const std::string cover =
      run.coverPrinted ? ", and page " + std::to_string(last) + " the cover" : "";
  std::vector<std::string> lines;
  if (job.booklet.Duplex) {
    Append(lines, "OK, you're all done.  The PDF holds one page per sheet side: pages 1-" +
                      std::to_string(2 * sheets) + " the sheets, front and back" + cover +
                      ".  Print it on both sides, bound on the short edge:");
    lines.push_back("  lp -o sides=two-sided-short-edge " + OutputName());
    return lines;
  }
  Append(lines, "OK, you're all done.  The PDF holds one page per sheet side: pages 1-" +
                    std::to_string(sheets) + " the fronts, " + std::to_string(sheets + 1) + "-" +
                    std::to_string(2 * sheets) + " the backs" + cover +
                    ".  Print the fronts, put the stack back, then the rest:");
  lines.push_back("  lp -o sides=one-sided -P 1-" + std::to_string(sheets) + " " + OutputName());
  lines.push_back(job.derived.seriesIIOn
                      ? "  (the stack back into the paper tray as it lies, not turned)"
                      : "  (the stack turned end for end, back into the paper tray)");
  // Runs to last, not to 2 * sheets, so that a cover is printed in the second pass: 5-9 for 4
  // sheets.
  lines.push_back("  lp -o sides=one-sided -P " + std::to_string(sheets + 1) + "-" +
                  std::to_string(last) + " " + OutputName());
  return lines;
}

// A PCL file holds the printer's bytes of both passes, one after the other.
std::vector<std::string> PclFileLines(const Job& job) {
  std::vector<std::string> lines;
  if (job.booklet.Duplex) {
    Append(lines,
           "OK, you're all done.  The file holds the booklet as one job for a"
           " printer with a duplex unit:");
    lines.push_back("  lp -o raw " + OutputName());
    return lines;
  }
  Append(lines,
         "OK, you're all done.  The file holds both passes as one job, the fronts and then the "
         "backs: sent whole, the backs would print on fresh paper.  Print pass by pass "
         "through a command, each pass a job of its own, and put the stack back between them:");
  // Names the text to print, not the output file: the booklet is printed again through lp, and the
  // file already written is not sent.
  lines.push_back("  QUIRETTE_LPT1='|lp -o raw' quirette " +
                  ShellQuoted(charset::NameToCells(job.options.FileToPrint.view())));
  Append(lines, "or keep a file per pass as README and \"man quirette\" show.");
  return lines;
}

}  // namespace

std::string ShellQuoted(std::string_view word) {
  // An empty word is not plain: unquoted it would vanish from the command, so it comes out as a
  // pair of quotes.
  const bool plain = !word.empty() && word.find_first_not_of(
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                          "0123456789_-.,/+:@%") == std::string_view::npos;
  if (plain) return std::string(word);
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote in the word closes them, adds an
  // escaped quote and opens them again: Bob's becomes 'Bob'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::vector<std::string> SignatureLines(int signatures, int sheetsEach, int sheetCount) {
  // What the full signatures leave over: 150 sheets in 38 signatures of 4 leave 150 - 37 * 4 = 2.
  // The three counts must agree, or the ranges below do not match the stack.
  const int last = sheetCount - (signatures - 1) * sheetsEach;
  std::vector<std::string> lines;
  Append(lines, "The booklet is in " + std::to_string(signatures) + " signatures of " +
                    Sheets(sheetsEach) +
                    (last != sheetsEach ? " (the last of " + Sheets(last) + ")" : "") + ".");
  const int lastFirst = sheetCount - last + 1;
  std::string fold = "Counting from the top, fold ";
  if (sheetsEach == 1) {
    fold += "each sheet in half on its own; lay the folded sheets";
  } else {
    fold += SheetRange(1, sheetsEach) + " together, then ";
    if (signatures <= 4) {
      // Names those between the first and the last, so with two signatures it adds nothing; 11
      // sheets in 4 signatures of 3 add 4-6 and 7-9.
      for (int g = 1; g + 1 < signatures; ++g)
        fold += SheetRange(g * sheetsEach + 1, sheetsEach) + ", then ";
    } else {
      fold += SheetRange(sheetsEach + 1, sheetsEach) + ", and so on, " + Sheets(sheetsEach) +
              " at a time, up to ";
      // A short last signature breaks the regular step, so the last full one is named before it:
      // 149 - 4 = 145 gives sheets 145-148. With equal signatures the last range itself ends the
      // row.
      if (last != sheetsEach)
        fold += SheetRange(lastFirst - sheetsEach, sheetsEach) + ", then the last, ";
    }
    fold += SheetRange(lastFirst, last) + "; lay the folded signatures";
  }
  fold += " on each other, the first on top, and staple or sew along the folds.";
  Append(lines, fold);
  return lines;
}

std::vector<std::string> CompletionLines(const Job& job) {
  if (printer::PaperMoves()) return PaperLines(job);
  if (render::NamesPdf(printer::Where())) return PdfLines(job);
  return PclFileLines(job);
}
