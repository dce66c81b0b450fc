/*
 * Checks how reports from a CUPS server become a Fault: PrinterFault reads a queue's state and
 * reasons, JobFault a job's, and RequestFault an IPP status with the server's text. The first two
 * are driven by tables, where each row fills a fresh state object, goes through the function once
 * and is compared with the expected fields. A code of -1 stands for no fault, and the problem and
 * reason texts are then empty. The remaining tests pin single rules, such as whose wording ends up
 * in the reason.
 */
#include "cups/cups_state.h"

#include <cups/ipp.h>
#include <gtest/gtest.h>

#include "platform/critical_hook.h"

namespace {

using cups::Fault;
using cups::JobState;
using cups::PrinterState;

// state and reasons go in, the other three are what must come out. In the table below, problem is
// filled just in the rows that expect kCritGeneralFailure; the out-of-paper and not-ready rows
// leave it empty and carry their text in reason.
struct PrinterCase {
  std::vector<std::string> reasons;
  int state;
  int code;
  std::string problem;
  std::string reason;
};

// The ending of a keyword matters, but not alike for each kind: media-empty and media-empty-error
// are faults while media-empty-warning is not, yet offline-report still gives kCritNotReady. A
// stopped queue is a fault even when its sole reason is "none", and then the reason is a fixed
// text. The rows with several reasons fix the ranking: paper out beats a jam, and a jam beats
// paused.
TEST(CupsPrinterFault, ReasonsMapToTheBoxOfTheirKind) {
  const PrinterCase cases[] = {
      {{"none"}, cups::kPrinterIdle, -1, "", ""},
      {{}, cups::kPrinterProcessing, -1, "", ""},
      {{"media-empty-error"}, cups::kPrinterProcessing, kCritOutOfPaper, "", "media-empty-error"},
      {{"media-empty"}, cups::kPrinterProcessing, kCritOutOfPaper, "", "media-empty"},
      {{"media-needed-error"}, cups::kPrinterProcessing, kCritOutOfPaper, "", "media-needed-error"},
      {{"offline-report"}, cups::kPrinterProcessing, kCritNotReady, "", "offline-report"},
      {{"offline"}, cups::kPrinterIdle, kCritNotReady, "", "offline"},
      {{"connecting-to-device"},
       cups::kPrinterProcessing,
       kCritNotReady,
       "",
       "connecting-to-device"},
      {{"shutdown"}, cups::kPrinterIdle, kCritNotReady, "", "shutdown"},
      {{"paused"}, cups::kPrinterStopped, kCritNotReady, "", "paused"},
      {{"none"}, cups::kPrinterStopped, kCritNotReady, "", "the queue is stopped"},
      {{"media-jam-error"},
       cups::kPrinterProcessing,
       kCritGeneralFailure,
       "Paper jam",
       "media-jam-error"},
      {{"door-open-error"},
       cups::kPrinterIdle,
       kCritGeneralFailure,
       "Cover open",
       "door-open-error"},
      {{"cover-open"}, cups::kPrinterIdle, kCritGeneralFailure, "Cover open", "cover-open"},
      {{"toner-empty-error"},
       cups::kPrinterIdle,
       kCritGeneralFailure,
       "Toner empty",
       "toner-empty-error"},
      {{"marker-supply-empty-error"},
       cups::kPrinterIdle,
       kCritGeneralFailure,
       "Toner empty",
       "marker-supply-empty-error"},
      {{"input-tray-missing-error"},
       cups::kPrinterIdle,
       kCritGeneralFailure,
       "Paper tray missing",
       "input-tray-missing-error"},
      {{"spool-area-full-error"},
       cups::kPrinterIdle,
       kCritGeneralFailure,
       "Spool area full",
       "spool-area-full-error"},
      {{"interpreter-resource-unavailable-error"},
       cups::kPrinterIdle,
       kCritGeneralFailure,
       "Interpreter resour",
       "interpreter-resource-unavailable-error"},
      // Warnings and reports let the job go on.
      {{"media-empty-warning", "toner-low-report", "media-jam-report"},
       cups::kPrinterProcessing,
       -1,
       "",
       ""},
      {{"cups-waiting-for-job-completed", "cups-missing-filter-warning"},
       cups::kPrinterProcessing,
       -1,
       "",
       ""},
      // Out of paper goes before the rest, whatever the order of the reasons.
      {{"offline-report", "media-jam-error", "media-empty-error"},
       cups::kPrinterStopped,
       kCritOutOfPaper,
       "",
       "media-empty-error"},
      {{"paused", "media-jam-error"},
       cups::kPrinterStopped,
       kCritGeneralFailure,
       "Paper jam",
       "media-jam-error"},
  };
  for (const PrinterCase& c : cases) {
    PrinterState printer;
    // The message is left unset here, so the expected reason is the keyword itself or the fixed
    // text for a stopped queue.
    printer.state = c.state;
    printer.reasons = c.reasons;
    Fault f = cups::PrinterFault(printer);
    // One row has no reasons at all, and front() on an empty vector is undefined, so that row gets
    // a label of its own.
    std::string what = c.reasons.empty() ? "(none)" : c.reasons.front();
    EXPECT_EQ(f.code, c.code) << what;
    EXPECT_EQ(f.problem, c.problem) << what;
    EXPECT_EQ(f.reason, c.reason) << what;
    // A problem text may have 18 characters at most. "Paper tray missing" just fits, and
    // interpreter-resource-unavailable-error is cut to "Interpreter resour", which is 11 + 1 + 6 =
    // 18.
    EXPECT_LE(f.problem.size(), 18u) << what;
  }
}

// With a server message present, reason takes the message and the IPP keyword moves to its own
// field. The code still follows the keyword, so the wording of the message does not decide it.
TEST(CupsPrinterFault, TheServerMessageIsTheReasonLine) {
  PrinterState printer;
  printer.state = cups::kPrinterProcessing;
  printer.reasons = {"media-empty-error"};
  printer.message = "Out of paper";
  Fault f = cups::PrinterFault(printer);
  EXPECT_EQ(f.code, kCritOutOfPaper);
  EXPECT_EQ(f.reason, "Out of paper");
  EXPECT_EQ(f.keyword, "media-empty-error");
}

// message is the job's own text and printerMessage the queue's; either can become the expected
// reason. No row sets both, so the table does not fix which of them would win.
struct JobCase {
  int state;
  std::vector<std::string> reasons;
  std::string message;
  std::string printerMessage;
  int code;
  std::string reason;
};

// Pending, processing and held jobs give no fault either. A completed state alone is not enough:
// with document-format-error among its reasons the job is a write fault. Without any message the
// reason falls back to the keyword for a completed job, and to a fixed text for an aborted or
// canceled one.
TEST(CupsJobFault, OnlyAJobThatPrintedIsNoFault) {
  const JobCase cases[] = {
      {cups::kJobPending, {"none"}, "", "", -1, ""},
      {cups::kJobProcessing, {"job-printing"}, "", "", -1, ""},
      {cups::kJobHeld, {"job-hold-until-specified"}, "", "", -1, ""},
      {cups::kJobCompleted, {"job-completed-successfully"}, "", "", -1, ""},
      {cups::kJobCompleted,
       {"document-format-error"},
       "",
       "Unable to add document to print job.",
       kCritWriteFault,
       "Unable to add document to print job."},
      {cups::kJobCompleted,
       {"document-unprintable-error"},
       "Bad file",
       "",
       kCritWriteFault,
       "Bad file"},
      {cups::kJobCompleted,
       {"unsupported-document-format"},
       "",
       "",
       kCritWriteFault,
       "unsupported-document-format"},
      {cups::kJobAborted, {"aborted-by-system"}, "", "", kCritWriteFault, "the job was aborted"},
      {cups::kJobAborted,
       {"aborted-by-system"},
       "Filter failed",
       "",
       kCritWriteFault,
       "Filter failed"},
      {cups::kJobCanceled,
       {"job-canceled-by-user"},
       "",
       "",
       kCritWriteFault,
       "the job was canceled"},
  };
  for (const JobCase& c : cases) {
    JobState job;
    job.state = c.state;
    job.reasons = c.reasons;
    job.message = c.message;
    job.printerMessage = c.printerMessage;
    Fault f = cups::JobFault(job);
    // The labels call front(), so each row needs at least one reason; a job without reasons is
    // written as {"none"}.
    EXPECT_EQ(f.code, c.code) << c.state << " " << c.reasons.front();
    EXPECT_EQ(f.reason, c.reason) << c.state << " " << c.reasons.front();
  }
}

TEST(CupsRequestFault, AMissingOrClosedQueueIsNotReady) {
  EXPECT_EQ(
      cups::RequestFault(IPP_STATUS_ERROR_NOT_FOUND, "The printer or class does not exist.").code,
      kCritNotReady);
  // With an empty server text just the code is checked, so the reason given in that case is left
  // open.
  EXPECT_EQ(cups::RequestFault(IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS, "").code, kCritNotReady);
  EXPECT_EQ(cups::RequestFault(IPP_STATUS_ERROR_SERVICE_UNAVAILABLE, "").code, kCritNotReady);
  Fault f =
      cups::RequestFault(IPP_STATUS_ERROR_DOCUMENT_FORMAT_NOT_SUPPORTED, "Unsupported format");
  // A refused document format is a fault of the job, not of the queue, hence the write fault, and
  // the server's text must come through unchanged as the reason.
  EXPECT_EQ(f.code, kCritWriteFault);
  EXPECT_EQ(f.reason, "Unsupported format");
}

}  // namespace
