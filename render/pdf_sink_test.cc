#include "render/pdf_sink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/critical_hook.h"
#include "platform/keys.h"
#include "run/print_sequence.h"
#include "settings/settings.h"
#include "sink/file_sink.h"
#include "sink/printer.h"
#include "tests/command_output.h"
#include "tests/file_faults.h"
#include "tests/run_fixture.h"
#include "tests/utf8_fixture.h"

namespace render {
namespace {

TEST(PdfSinkTest, ClaimsNamesEndingInPdfInAnyCase) {
  for (const char* yes : {"booklet.pdf", "BOOK.PDF", "out/Report.Pdf", "/tmp/a b.pdf"})
    EXPECT_TRUE(NamesPdf(yes)) << yes;
  for (const char* no : {"lpt1.pcl", "pdf", "book.pdf.txt", "|lp -d x.pdf", "/dev/usb/lp0", ""})
    EXPECT_FALSE(NamesPdf(no)) << no;
}

// pdfinfo's value for a field ("Pages", "Title"), "" when there is none.
std::string Info(const std::string& pdf, const std::string& field) {
  std::string info = CommandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
  size_t at = info.find("\n" + field + ":");
  if (at == std::string::npos) at = info.rfind(field + ":", 0) == 0 ? 0 : std::string::npos;
  if (at == std::string::npos) return "";
  size_t start = info.find_first_not_of(' ', info.find(':', at) + 1);
  return info.substr(start, info.find('\n', start) - start);
}

// Keeps the screen as it was when the completion screen was drawn.
class CompletionBackend : public HeadlessBackend {
 public:
  void Present(const Screen& screen, uint16_t cursor) override {
    HeadlessBackend::Present(screen, cursor);
    std::string text;
    for (int row = 1; row <= 25; ++row) text += screen.RowText(row) + "\n";
    if (text.find("OK, you're all done.") != std::string::npos) completion = text;
  }
  std::string completion;
};

// The PDF file as the program makes it, titled as the run ends.
std::unique_ptr<PdfSink> PdfFile(const std::string& path) {
  return std::make_unique<PdfSink>(std::make_unique<printer::FileSink>(path, true), path,
                                   [] { return RunTitle(); });
}

class PdfSinkRunTest : public RunTestWith<CompletionBackend> {
 protected:
  void SetUp() override {
    RunTestWith::SetUp();
    // Set, never unset: pango's font thread may still read the environment
    // when the test ends, and the next test starts on Letter again.
    setenv("PAPERSIZE", "a4", 1);
    pdf_ = (dir_ / "booklet.pdf").string();
  }

  // The program run with the PDF as its printer, to its end.
  int RunIntoPdf(std::vector<std::string> args) {
    auto sink = PdfFile(pdf_);
    printer::Fault fault;
    EXPECT_TRUE(sink->Open(&fault)) << fault.place;
    printer::Install(std::move(sink));
    int code = Run(std::move(args));
    printer::Close();
    return code;
  }

  void WriteText(int pages) {
    std::string text;
    for (int p = 1; p <= pages; ++p)
      for (int l = 1; l <= 66; ++l)
        text += "page " + std::to_string(p) + " line " + std::to_string(l) + "\r\n";
    WriteFile("BOOK.TXT", text);
  }

  std::string pdf_;
};

TEST_F(PdfSinkRunTest, AWholeRunIsOnePdfOfItsSidesWithTheBookletsTitle) {
  WriteText(5);
  keys.PressExtended(ScanF2);
  keys.Press(' ');  // nothing waits for paper: only the completion screen
  ASSERT_EQ(RunIntoPdf({"BOOK.TXT", "Annual", "Report"}), 0);
  EXPECT_FALSE(keys.KeysLeft());
  // Two sheets: four sides and the cover, on the system's A4.
  EXPECT_EQ(Info(pdf_, "Pages"), "5");
  EXPECT_EQ(Info(pdf_, "Title"), "Annual Report");
  EXPECT_EQ(Info(pdf_, "Creator"), "quirette " QUIRETTE_VERSION);
  EXPECT_NE(Info(pdf_, "Page size").find("(A4)"), std::string::npos) << Info(pdf_, "Page size");
  EXPECT_NE(CommandOutput("pdffonts '" + pdf_ + "'").find("NimbusMonoPS-Regular"), std::string::npos);
}

TEST_F(PdfSinkRunTest, TheRunsPaperChoiceWinsOverTheSystems) {
  // The system says A4; /L lays the booklet out for Letter.
  WriteText(1);
  keys.PressExtended(ScanF2);
  keys.Press(KeyEnter);
  keys.Press('n');
  keys.Press(' ');
  ASSERT_EQ(RunIntoPdf({"BOOK.TXT", "/L"}), 0);
  EXPECT_NE(Info(pdf_, "Page size").find("792 x 612"), std::string::npos)
      << Info(pdf_, "Page size");
}

TEST_F(PdfSinkRunTest, AStoppedRunKeepsTheSidesPrintedSoFarTitledByTheFileName) {
  WriteText(5);
  keys.PressExtended(ScanF2);
  // The keyboard is polled once by the form, then before each line read:
  // the scan reads all 5 pages of 66 lines, the first front page 1; Esc
  // then comes halfway through page 3, the second front's right half, which
  // is printed with what it holds.
  keys.PressAfterPolls(1 + 5 * 66 + 66 + 33, KeyEsc);
  ASSERT_EQ(RunIntoPdf({"BOOK.TXT"}), 0);
  EXPECT_FALSE(keys.KeysLeft());
  EXPECT_EQ(Info(pdf_, "Pages"), "2");
  EXPECT_EQ(Info(pdf_, "Title"), "BOOK.TXT");
}

TEST_F(PdfSinkRunTest, ARunThatPrintsNothingLeavesThePreviousPdf) {
  WriteFile("booklet.pdf", "the previous run's PDF");
  WriteText(1);
  keys.Press(KeyEsc);  // quit at the job form
  ASSERT_EQ(RunIntoPdf({"BOOK.TXT"}), 0);
  EXPECT_EQ(ReadFile("booklet.pdf"), "the previous run's PDF");
  // Nothing is left beside it.
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    EXPECT_EQ(entry.path().filename().string().find("booklet.pdf."), std::string::npos)
        << entry.path();
}

TEST_F(PdfSinkRunTest, SoftFontsAreNotedOnceOnTheCompletionScreen) {
  WriteText(1);
  auto sink = PdfFile(pdf_);
  printer::Fault fault;
  ASSERT_TRUE(sink->Open(&fault));
  printer::Install(std::move(sink));
  // Two soft fonts sent before the booklet, as the font options screen does.
  printer::Write("\x1b*c5D\x1b)s3Wabc\x1b*c5F\x1b*c6D\x1b)s3Wxyz\x1b*c5F");
  keys.PressExtended(ScanF2);
  keys.Press(KeyEnter);
  keys.Press('n');
  keys.Press(' ');
  ASSERT_EQ(Run({"BOOK.TXT"}), 0);
  printer::Close();
  const std::string note =
      "Soft fonts cannot be drawn in a PDF: the nearest built-in font stands in.";
  const std::string& completion = keys.completion;
  size_t at = completion.find(note);
  ASSERT_NE(at, std::string::npos) << completion;
  EXPECT_EQ(completion.find(note, at + 1), std::string::npos);
  EXPECT_EQ(Info(pdf_, "Pages"), "2");
}

int retries = 0;
bool RetryWithRoom(const Fault&) {
  ++retries;
  LimitWriteRoomForTest(-1);  // the user made room
  return true;
}

class PdfSinkFaultTest : public PdfSinkRunTest {
 protected:
  // Six sides of 30 lines into the PDF, through the printer as a pass sends
  // them, each side flushed; the number of retry boxes the user answered.
  int PrintSixSides() {
    auto sink = PdfFile(pdf_);
    printer::Fault fault;
    EXPECT_TRUE(sink->Open(&fault)) << fault.place;
    printer::Install(std::move(sink));
    SetCriticalErrorHandler(RetryWithRoom);
    retries = 0;
    printer::JobInfo front;
    front.pass = printer::Pass::kFront;
    printer::BeginJob(front);
    for (int side = 1; side <= 6; ++side) {
      std::string text = "\033E\x1b&l1O";
      for (int line = 0; line < 30; ++line)
        text += "side " + std::to_string(side) + " line " + std::to_string(line) + "\r\n";
      printer::Write(text + "\f");
      printer::Flush();
    }
    printer::FinishRun();
    ClearFileFaultsForTest();
    SetCriticalErrorHandler(nullptr);
    return retries;
  }

  void ExpectWholePdf() {
    EXPECT_EQ(Info(pdf_, "Pages"), "6");
    EXPECT_NE(CommandOutput("pdftotext '" + pdf_ + "' -").find("side 6 line 29"), std::string::npos);
  }
};

TEST_F(PdfSinkFaultTest, ADiskThatFillsIsOfferedForARetryAndThePdfComesOutWhole) {
  LimitWriteRoomForTest(3000);
  EXPECT_EQ(PrintSixSides(), 1);
  ExpectWholePdf();
}

// One failed write of the PDF reaches the retry box like any printer
// fault, and the retry loses nothing and draws nothing twice.
TEST_F(PdfSinkFaultTest, AWriteFaultIsOfferedForARetry) {
  FailFileCallsForTest(FileCall::kWrite, EIO, 1);
  EXPECT_EQ(PrintSixSides(), 1);
  ExpectWholePdf();
}

// The lines of pdftotext's reading of a PDF, each without its blanks at
// either end.
std::vector<std::string> PdfLines(const std::string& pdf) {
  std::vector<std::string> lines;
  std::istringstream text(CommandOutput("pdftotext -enc UTF-8 '" + pdf + "' -"));
  for (std::string line; std::getline(text, line);) {
    const size_t first = line.find_first_not_of(" \f");
    if (first != std::string::npos) lines.push_back(line.substr(first));
  }
  return lines;
}

TEST_F(PdfSinkRunTest, AUtf8TextPrintsEveryCharacterWhole) {
  WriteFile("scripts.txt", Utf8ScriptsText());
  keys.PressExtended(ScanF2);
  keys.Press(KeyEnter);
  keys.Press('n');
  keys.Press(' ');
  ASSERT_EQ(RunIntoPdf({"scripts.txt"}), 0);
  const std::vector<std::string> lines = PdfLines(pdf_);
  for (const Utf8ScriptLine& line : kUtf8Scripts)
    EXPECT_NE(std::find(lines.begin(), lines.end(), line.printed), lines.end()) << line.printed;
  // Nothing was replaced, so the completion screen has no note of it.
  EXPECT_EQ(keys.completion.find("close form"), std::string::npos) << keys.completion;
}

TEST_F(PdfSinkRunTest, TheFileNameStampAndTheCoverCarryEveryCharacter) {
  WriteFile("Ελληνικά 中文.txt", Utf8ScriptsText());
  keys.PressExtended(ScanF2);
  keys.Press(KeyEnter);
  keys.Press(' ');
  ASSERT_EQ(RunIntoPdf({"Ελληνικά 中文.txt", "/F", "Καλημέρα", "κόσμε"}), 0);
  const std::string text = CommandOutput("pdftotext -enc UTF-8 '" + pdf_ + "' -");
  // The form upper-cases the ASCII letters of the name, as ever.
  EXPECT_NE(text.find("File: Ελληνικά 中文.TXT"), std::string::npos) << text;
  // The frame as wide as the title's 14 columns and its blanks.
  EXPECT_NE(text.find("╔════════════════╗"), std::string::npos) << text;
  EXPECT_NE(text.find("║ Καλημέρα κόσμε ║"), std::string::npos) << text;
  EXPECT_EQ(Info(pdf_, "Title"), "Καλημέρα κόσμε");
}

}  // namespace
}  // namespace render

namespace render {
namespace {

// A queue that takes PDF, one document per job, as a CUPS queue does: its
// first write of each job fails once when failFirstWrite is set.
class QueueStandIn : public printer::Sink {
 public:
  struct Log {
    std::vector<std::string> documents;  // one per job begun, in order
    std::vector<std::string> events;     // "begin front", "finish", "cancel"
    bool failFirstWrite = false;
  };
  QueueStandIn(Log* log, bool takesPdf) : log_(log) {
    info_.jobsStartFresh = true;
    info_.drawsPdf = takesPdf;
    info_.device = "queue";
  }
  bool Open(printer::Fault*) override { return true; }
  long Write(const char* data, std::size_t size, printer::Fault* fault) override {
    if (log_->failFirstWrite) {
      log_->failFirstWrite = false;
      fault->code = kCritWriteFault;
      return -1;
    }
    log_->documents.back().append(data, size);
    return static_cast<long>(size);
  }
  std::unique_ptr<printer::Job> BeginJob(const printer::JobInfo& job) override {
    static const char* const kPasses[] = {"front", "back", "soft fonts", "other"};
    log_->events.push_back(std::string("begin ") + kPasses[static_cast<int>(job.pass)]);
    log_->documents.emplace_back();
    return std::make_unique<LoggedJob>(log_);
  }

 private:
  struct LoggedJob : printer::Job {
    explicit LoggedJob(Log* log) : log(log) {}
    printer::Progress Finish(printer::Fault*) override {
      log->events.push_back("finish");
      return printer::Progress::kDone;
    }
    void Cancel() override { log->events.push_back("cancel"); }
    Log* log;
  };
  Log* log_;
};

bool RetryAll(const Fault&) { return true; }

class PdfQueueTest : public ::testing::Test {
 protected:
  void TearDown() override {
    printer::Reset();
    SetCriticalErrorHandler(nullptr);
  }
  void Print(printer::Pass pass, const std::string& text) {
    printer::JobInfo job;
    job.pass = pass;
    job.textFile = "BOOK.TXT";
    printer::BeginJob(job);
    printer::Write("\033E\033&l1O" + text + "\f");
    ASSERT_TRUE(printer::EndJob());
  }
  QueueStandIn::Log log;
};

// Before a queue that takes PDF: each print pass's job is a PDF of its own
// and a soft-font download reaches no job at all; before a queue for PCL
// the bytes go on as they are.
TEST_F(PdfQueueTest, EachPassIsAPdfOfItsOwnAndSoftFontsAreDropped) {
  printer::Install(std::make_unique<PdfSink>(std::make_unique<QueueStandIn>(&log, true), "q"));
  EXPECT_TRUE(printer::DrawsPdf());
  EXPECT_EQ(printer::Where(), "");  // a queue is no file
  Print(printer::Pass::kSoftFonts, "\x1b*c5D\x1b)s3Wabc");
  Print(printer::Pass::kFront, "front side");
  Print(printer::Pass::kBack, "back side");
  EXPECT_EQ(log.events,
            (std::vector<std::string>{"begin front", "finish", "begin back", "finish"}));
  ASSERT_EQ(log.documents.size(), 2u);
  for (const std::string& pdf : log.documents) {
    EXPECT_TRUE(pdf.starts_with("%PDF-")) << pdf.substr(0, 20);
    EXPECT_NE(pdf.rfind("%%EOF"), std::string::npos);
  }

  QueueStandIn::Log raw;
  printer::Install(std::make_unique<PdfSink>(std::make_unique<QueueStandIn>(&raw, false), "q"));
  EXPECT_FALSE(printer::DrawsPdf());
  Print(printer::Pass::kFront, "front side");
  ASSERT_EQ(raw.documents.size(), 1u);
  EXPECT_EQ(raw.documents[0], "\033E\033&l1Ofront side\f");
}

// A write the queue refuses is retried with the PDF it did not take, so
// the job's document comes out whole, as one drawn without a fault.
TEST_F(PdfQueueTest, ARefusedWriteIsRetriedAndTheDocumentComesOutWhole) {
  SetCriticalErrorHandler(RetryAll);
  printer::Install(std::make_unique<PdfSink>(std::make_unique<QueueStandIn>(&log, true), "q"));
  log.failFirstWrite = true;
  Print(printer::Pass::kFront, "front side");
  EXPECT_FALSE(log.failFirstWrite);  // it did refuse one
  ASSERT_EQ(log.documents.size(), 1u);
  const std::string& pdf = log.documents[0];
  EXPECT_TRUE(pdf.starts_with("%PDF-")) << pdf.substr(0, 20);
  EXPECT_EQ(pdf.find("%PDF-", 1), std::string::npos);  // nothing sent twice
  EXPECT_NE(pdf.rfind("%%EOF"), std::string::npos);
}

}  // namespace
}  // namespace render
