#include "run/print_sequence.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/charset.h"
#include "platform/console.h"
#include "platform/keys.h"
#include "platform/number_text.h"
#include "platform/program_state.h"
#include "print/page_scan.h"
#include "print/pcl.h"
#include "print/print_pass.h"
#include "print/printer_output.h"
#include "print/prompts.h"
#include "print/text_file.h"
#include "print/text_kind.h"
#include "print/title_page.h"
#include "printer/printer_ready.h"
#include "run/options.h"
#include "screens/job_screen.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "sink/printer.h"
#include "ui/screen_stack.h"

namespace {

JobQuestions& Questions() { return ModuleState<JobQuestions>(); }

// Reads keys until Esc; every other key is ignored.
void WaitForEsc() {
  while (!ReadKeyPress().Is(KeyEsc)) {
  }
}

}  // namespace

void RefuseWithNotice(const std::string& first_line, const std::string& second_line) {
  if (Questions().refuse) return Questions().refuse(first_line, second_line);
  console::ClrScr();
  console::Write(first_line);
  console::WriteChar(7);
  console::WriteLn();
  if (!second_line.empty()) console::WriteLn(second_line);
  console::WriteLn("Use ESC to continue");
  WaitForEsc();
}

namespace {

// The notice's second line: what is wrong with the name in the file field,
// as screen cells (the name and the system's words may be UTF-8).
std::string NotFoundReason(std::string_view name, const std::string& why) {
  if (name.empty()) return "the file field is empty";
  return charset::NameToCells(std::string(name) + ": " + why);
}

// What to change when a page holds no text line. No line spacing makes up
// for a text height under an inch, which only a geometry file can give.
std::string PageLengthHint(const PageGeometry& g) {
  if (g.ReadFrom.empty() || g.TextLengthInches >= 1.0)
    return "Set LINES PER INCH higher on the font options screen (F3).";
  std::string height;
  if (std::fabs(g.TextLengthInches) < 1e6) {
    height = FormatOneDecimal(g.TextLengthInches);
  } else {
    char shown[32];  // a huge or not-a-number height, shortly
    std::snprintf(shown, sizeof shown, "%g", g.TextLengthInches);
    height = shown;
  }
  return "The text height on line 4 of " + g.ReadFrom + " is " + height +
         ": set it in inches, e.g. 7.4.";
}

// The open file is a text, or the user chose to print it as one; a file
// that looks like none is refused before its pages are counted.
bool TextOrPrintedAnyway(Job& job) {
  const std::string_view kind = Choices().force ? "" : KindOfOpenText(job.text);
  if (kind.empty()) return true;
  PushScreen();
  const std::string notice =
      NotATextNotice(charset::NameToCells(job.options.FileToPrint.view()), kind);
  const bool anyway =
      (Questions().printAnyway ? Questions().printAnyway : PrintAnywayNotice)(notice);
  PopScreen();
  return anyway;
}

bool GoOnWithPrinterNotReady() {
  return (Questions().printerNotReady ? Questions().printerNotReady : PrinterErrorPrompt)();
}

void SendJobHeader(const Job& job) {
  std::string header;
  header += pcl::kReset;
  if (job.derived.paperSize == paper::Size::kA4) header += pcl::kPaperA4;
  header += pcl::kLandscape;
  // The program counts its own lines and ejects its own pages; the printer's
  // perforation skip would eject a full page's last line onto a sheet of its own.
  header += pcl::kPerforationSkipOff;
  if (job.booklet.Duplex) header += pcl::kDuplexShortEdge;
  header += pcl::kCopiesPrefix;
  header += job.options.Copies.view();
  header += pcl::kCopiesSuffix;
  SendGroup(header);
  // A spooled job after a wait starts from the printer's defaults again.
  printer::SetJobPrologue(header);
}

}  // namespace

namespace {

// The job options whose title names the run's booklet (RunTitle).
struct TitleSource {
  const JobOptions* options = nullptr;
};

}  // namespace

void TitleOfRunFrom(const JobOptions* options) { ModuleState<TitleSource>().options = options; }

std::string RunTitle() {
  const JobOptions* options = ModuleState<TitleSource>().options;
  return options ? TitleInUtf8(*options) : std::string();
}

void SetJobQuestions(const JobQuestions& questions) { Questions() = questions; }

Prepared PrepareJob(Job& job, const Settings& settings) {
  std::string why;
  job.options = settings.job;
  job.font = settings.font;
  job.booklet = settings.booklet;
  job.derived = DeriveJobFlags(job.options, job.booklet);
  job.derived.dateStampText = settings.dateStampText;
  job.geometry = ChosenPageGeometry(settings.geometry, job.derived.paperSize);
  job.derived.linesPerPage = LinesPerPage(job.geometry, job.font);
  job.run.escapeByte =
      job.font.EscapeChar.empty() ? -1 : static_cast<unsigned char>(job.font.EscapeChar[0]);

  // A page must hold at least one text line below its two header lines.
  if (job.derived.linesPerPage <= 2) {
    RefuseWithNotice(
        "Lines per page too small to print: " + std::to_string(job.derived.linesPerPage),
        PageLengthHint(job.geometry));
    return Prepared::kStopped;
  }
  if (!OpenTextFile(job, job.options.FileToPrint.view(), &why)) {
    // The form comes back as it was, so the name can be put right.
    PushScreen();
    RefuseWithNotice("File not found", NotFoundReason(job.options.FileToPrint.view(), why));
    PopScreen();
    return Prepared::kBackToForm;
  }
  if (!printer::Where().empty() && job.text.IsFileAt(printer::Where())) {
    RefuseWithNotice(
        "The printer output file is the text to print: " + charset::NameToCells(printer::Where()),
        "Nothing was printed. Set QUIRETTE_LPT1 to another file.");
    return Prepared::kStopped;
  }
  if (!TextOrPrintedAnyway(job)) {
    CloseTextFile(job.text);
    return Prepared::kBackToForm;
  }
  if (!PrinterReady() && !GoOnWithPrinterNotReady()) return Prepared::kStopped;

  job.run.pageStart.fill(0);
  job.run.pageFont.fill(PageFontState{});
  console::ClrScr();
  console::Window(8, 1, 80, 25);
  console::GotoXY(1, 1);
  console::WriteLn("Enter \"Esc\" to abort at any time.");
  console::WriteLn();
  console::WriteLn("Finding page start points");
  if (ScanPageStarts(job, EscWaitingInLoop) != Stop::kDone) return Prepared::kEsc;
  if (job.run.tooManyPages) {
    console::Window(1, 1, 80, 25);
    RefuseWithNotice("The text has more than " + std::to_string(kMaxPages - 1) +
                         " pages, more than a booklet can hold.",
                     "Nothing was printed. Split the text and print each part.");
    return Prepared::kStopped;
  }

  console::WriteLn();
  // The job goes on: the reader learns why some characters look different.
  if (const std::string note = ReplacedCharactersNote(job); !note.empty())
    console::WriteLn(note);
  console::Write("Beginning print.  There ");
  if (job.run.sheetCount == 1) {
    console::WriteLn("is 1 sheet.");
  } else {
    console::WriteLn("are " + std::to_string(job.run.sheetCount) + " sheets.");
  }
  console::WriteLn();
  return Prepared::kReady;
}

Stop PrintFrontPass(Job& job) {
  job.run.frontPass = true;
  printer::BeginJob(JobFor(job, printer::Pass::kFront));
  SendJobHeader(job);
  return PrintPass(job);
}

Stop WaitForRefeed(Job& job) {
  if (const Stop stop = HandOverJob(); stop != Stop::kDone) return stop;
  // A file only holds the passes: no sheets to put back, no one to wait for.
  if (!printer::PaperMoves()) return Stop::kDone;
  ShowRefeedInstructions(job);
  for (;;) {
    const KeyPress key = ReadKeyPress();
    if (key.Is(KeyEnter)) return Stop::kDone;
    if (key.Is(KeyEsc)) return Stop::kEsc;
  }
}

Stop PrintBackPass(Job& job) {
  job.run.frontPass = false;
  console::ClrScr();
  printer::BeginJob(JobFor(job, printer::Pass::kBack));
  return PrintPass(job);
}

Stop FinishJob(Job& job) {
  // The title question waits for the user, but the cover belongs to the last
  // pass's spooler job: it carries on with the font that pass left.
  printer::KeepJobAcrossWaits(true);
  PrintTitlePage(job);
  SendGroup(pcl::kReset);
  printer::KeepJobAcrossWaits(false);
  if (const Stop stop = HandOverJob(); stop != Stop::kDone) return stop;
  ShowCompletionScreen(job);
  return Stop::kDone;
}

Stop PrintTheJob(Job& job, StageFn turnTheStack, Stop (*pass)(Job& job, StageFn print)) {
  Stop stop = pass(job, PrintFrontPass);
  // The duplex unit printed the backs with the fronts.
  if (stop == Stop::kDone && !job.booklet.Duplex) {
    stop = turnTheStack(job);
    if (stop == Stop::kDone) stop = pass(job, PrintBackPass);
  }
  return stop == Stop::kDone ? FinishJob(job) : stop;
}

JobEnd PrintSequence(Job& job, const Settings& settings) {
  switch (PrepareJob(job, settings)) {
    case Prepared::kBackToForm:
      return {.backToForm = true};
    case Prepared::kStopped:
      return {};
    case Prepared::kEsc:
      return {.stop = Stop::kEsc};
    case Prepared::kReady:
      break;
  }
  // The job's title names the booklet from now on.
  TitleOfRunFrom(&job.options);
  const Stop stop =
      PrintTheJob(job, WaitForRefeed, [](Job& job, StageFn print) { return print(job); });
  if (stop == Stop::kFault) printer::EndGivenUp();
  if (stop == Stop::kTextChanged) {
    console::Window(1, 1, 80, 25);
    RefuseWithNotice("The text changed after its pages were counted and must be printed again.",
                     "Nothing more of it was printed.");
  }
  return {.stop = stop};
}
