/*
 * Translates the states, reason keywords and status codes of a CUPS server into the faults shown
 * to the user, without contacting the server or keeping any state. Printer reasons are split into
 * keyword and severity and matched against a table whose order sets the priority. Jobs are judged
 * by how they ended, and refused requests by their status code. A default Fault, with code -1,
 * means that nothing is wrong.
 */
#include "cups/cups_state.h"

#include <cups/ipp.h>

#include "platform/ascii.h"
#include "platform/critical_hook.h"

namespace cups {
namespace {

constexpr std::size_t kProblemWidth = 18;

enum class Severity { kError, kWarning, kReport };

// Splits a state reason into its keyword and severity; a reason without a
// suffix is an error, as IPP has it.
std::string_view Base(std::string_view reason, Severity* severity) {
  struct Suffix {
    std::string_view text;
    Severity severity;
  };
  static constexpr Suffix kSuffixes[] = {{"-error", Severity::kError},
                                         {"-warning", Severity::kWarning},
                                         {"-report", Severity::kReport}};
  for (const Suffix& s : kSuffixes) {
    // The reason must be longer than the suffix, so a keyword is never cut to nothing.
    // "media-low-warning" gives "media-low" and kWarning.
    if (reason.size() > s.text.size() && reason.ends_with(s.text)) {
      *severity = s.severity;
      return reason.substr(0, reason.size() - s.text.size());
    }
  }
  *severity = Severity::kError;
  return reason;
}

struct ReasonRow {
  std::string_view keyword;
  int code;
  std::string_view problem;  // for kCritGeneralFailure rows
};

// In order of precedence: the first row any reason matches is the fault.
constexpr ReasonRow kReasons[] = {
    {"media-empty", kCritOutOfPaper, ""},
    {"media-needed", kCritOutOfPaper, ""},
    {"media-jam", kCritGeneralFailure, "Paper jam"},
    {"door-open", kCritGeneralFailure, "Cover open"},
    {"cover-open", kCritGeneralFailure, "Cover open"},
    {"interlock-open", kCritGeneralFailure, "Cover open"},
    {"toner-empty", kCritGeneralFailure, "Toner empty"},
    {"marker-supply-empty", kCritGeneralFailure, "Toner empty"},
    {"marker-waste-full", kCritGeneralFailure, "Waste toner full"},
    {"developer-empty", kCritGeneralFailure, "Developer empty"},
    {"opc-life-over", kCritGeneralFailure, "Drum worn out"},
    {"input-tray-missing", kCritGeneralFailure, "Paper tray missing"},
    {"output-tray-missing", kCritGeneralFailure, "Output tray gone"},
    {"output-area-full", kCritGeneralFailure, "Output tray full"},
    {"offline", kCritNotReady, ""},
    {"shutdown", kCritNotReady, ""},
    {"connecting-to-device", kCritNotReady, ""},
    {"paused", kCritNotReady, ""},
    {"other", kCritGeneralFailure, "General failure"},
};

// The printer's message is preferred for the text the user reads, while keyword keeps the full
// reason with its suffix, so that callers can compare it between looks.
Fault FaultFor(int code, std::string_view problem, const PrinterState& printer,
               std::string_view reason) {
  Fault f;
  f.code = code;
  f.problem = std::string(problem.substr(0, kProblemWidth));
  f.reason = printer.message.empty() ? std::string(reason) : printer.message;
  f.keyword = std::string(reason);
  return f;
}

// Prefixes are matched, so forms with a suffix such as "document-format-error" count as well.
bool DocumentReason(std::string_view reason) {
  return reason.starts_with("document-format") || reason.starts_with("document-unprintable") ||
         reason == "unsupported-document-format";
}

}  // namespace

std::string ReasonWords(std::string_view keyword) {
  Severity severity;
  std::string_view base = Base(keyword, &severity);
  if (base.starts_with("cups-")) base.remove_prefix(5);
  // Cut after the prefix and suffix are gone, so the 18 characters go to the words themselves:
  // "cups-missing-filter-warning" becomes "Missing filter".
  std::string words(base.substr(0, kProblemWidth));
  for (char& c : words) {
    if (c == '-' || c == '_') c = ' ';
  }
  if (!words.empty()) words[0] = UpperAscii(words[0]);
  return words;
}

Fault PrinterFault(const PrinterState& printer) {
  // The table is the outer loop, so its order decides and not the server's: "door-open" followed
  // by "media-empty" is reported as out of paper.
  for (const ReasonRow& row : kReasons) {
    for (const std::string& reason : printer.reasons) {
      Severity severity;
      std::string_view base = Base(reason, &severity);
      // The whole keyword must match once the suffix is off; a longer keyword that merely begins
      // like a row is passed over.
      if (base != row.keyword) continue;
      if (severity == Severity::kError ||
          (row.keyword == "offline" && severity == Severity::kReport)) {
        return FaultFor(row.code, row.problem, printer, reason);
      }
    }
  }
  for (const std::string& reason : printer.reasons) {
    // Unlisted reasons need the written suffix. IPP's "none" has no suffix, and Base would rate it
    // an error.
    if (reason.ends_with("-error")) {
      return FaultFor(kCritGeneralFailure, ReasonWords(reason), printer, reason);
    }
  }
  // Checked last, because a specific reason tells the user more than the bare fact that the queue
  // stopped.
  if (printer.state == kPrinterStopped) {
    return FaultFor(kCritNotReady, "", printer, "the queue is stopped");
  }
  return {};
}

// Relies on the numbering: the three end states are 7, 8 and 9, above all the others.
bool JobEnded(int jobState) { return jobState >= kJobCanceled; }

Fault JobFault(const JobState& job) {
  if (!JobEnded(job.state)) return {};
  std::string keyword;
  for (const std::string& reason : job.reasons) {
    // With several document reasons the last one is kept.
    if (DocumentReason(reason)) keyword = reason;
  }
  // Completed alone does not prove that the pages came out: a document reason turns even this
  // state into a fault.
  if (job.state == kJobCompleted && keyword.empty()) return {};
  Fault f;
  f.code = kCritWriteFault;
  f.keyword = keyword;
  // The printer's own words first: they say why the document was refused.
  if (!job.printerMessage.empty()) {
    f.reason = job.printerMessage;
  } else if (!job.message.empty()) {
    f.reason = job.message;
  } else if (!keyword.empty()) {
    f.reason = keyword;
  } else {
    f.reason = job.state == kJobCanceled ? "the job was canceled" : "the job was aborted";
  }
  return f;
}

// Call it only for a request that failed: there is no case for success, and a status not listed
// becomes a write fault.
Fault RequestFault(int ippStatus, std::string_view message) {
  Fault f;
  f.reason = std::string(message);
  switch (ippStatus) {
    case IPP_STATUS_ERROR_NOT_FOUND:
    case IPP_STATUS_ERROR_NOT_POSSIBLE:
    case IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS:
    case IPP_STATUS_ERROR_SERVICE_UNAVAILABLE:
    case IPP_STATUS_ERROR_BUSY:
    case IPP_STATUS_ERROR_TEMPORARY:
      // The server cannot be reached, or the queue is missing or closed.
      f.code = kCritNotReady;
      break;
    default:
      f.code = kCritWriteFault;
  }
  return f;
}

}  // namespace cups
