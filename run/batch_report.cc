#include "run/batch_report.h"

#include <algorithm>
#include <cstdio>

#include "platform/batch_backend.h"
#include "platform/charset.h"
#include "platform/program_state.h"
#include "platform/standard_input.h"
#include "settings/settings.h"

namespace {

constexpr int kBarWidth = 24;

struct ReportState {
  int lastSheet = 0;  // the sheet the bar shows, 0 before the pass's first
  int done = 0;       // sheets of the pass begun
  bool barShown = false;
  Job* job = nullptr;  // the job under way; nullptr between passes
};
ReportState& State() { return ModuleState<ReportState>(); }

// The sides of the whole job, front and back of every sheet.
int JobSides(const PrintRunState& run) { return 2 * run.sheetCount; }

}  // namespace

void EndProgressLine() {
  if (!State().barShown) return;
  std::fputc('\n', stderr);
  State().barShown = false;
}

void BatchSay(const std::string& cells) {
  std::string line = charset::CellsToName(cells);
  // The kept text has a name no user gave it.
  for (std::size_t at; (at = line.find(kStandardInputName)) != std::string::npos;)
    line.replace(at, sizeof kStandardInputName - 1, "standard input");
  EndProgressLine();
  std::fputs(("quirette: " + line + "\n").c_str(), stderr);
}

std::string PassProgressText(const Job& job, int done) {
  const PrintRunState& run = job.run;
  const bool duplex = job.booklet.Duplex;
  const int sheets = run.sheetCount;
  // Sides printed so far in the job: the front pass's before the back pass's.
  int sides = duplex ? 2 * done : run.frontPass ? done : sheets + done;
  const char* what = duplex ? "both sides" : run.frontPass ? "front sides" : "back sides";
  return std::string(what) + ": sheet " + std::to_string(done) + " of " + std::to_string(sheets) +
         ", side " + std::to_string(sides) + " of " + std::to_string(JobSides(run));
}

void BeginPassReport(Job& job) {
  ReportState& s = State();
  s.lastSheet = 0;
  s.done = 0;
  s.job = &job;
  job.run.currentSheet = 0;
}

namespace {

void DrawBar(const Job& job) {
  const PrintRunState& run = job.run;
  const ReportState& s = State();
  const int sheets = run.sheetCount > 0 ? run.sheetCount : 1;
  const int filled = std::min(s.done, sheets) * kBarWidth / sheets;
  std::string bar = "\rquirette: [" + std::string(static_cast<std::size_t>(filled), '#') +
                    std::string(static_cast<std::size_t>(kBarWidth - filled), '.') + "] " +
                    PassProgressText(job, s.done);
  std::fputs(bar.c_str(), stderr);
  State().barShown = true;
}

}  // namespace

// Between two looks the passes may print several sheets: the bar counts
// each look that finds a new sheet, and is full when the pass ends.
void ReportProgress() {
  ReportState& s = State();
  if (!s.job || s.job->run.currentSheet == 0 || s.job->run.currentSheet == s.lastSheet) return;
  s.lastSheet = s.job->run.currentSheet;
  ++s.done;
  if (StandardErrorIsTerminal()) DrawBar(*s.job);
}

void EndPassReport() {
  ReportState& s = State();
  const Job& job = *s.job;
  s.job = nullptr;  // the bar follows no pass until the next begins
  if (StandardErrorIsTerminal()) {
    s.done = job.run.sheetCount;
    DrawBar(job);
    return EndProgressLine();
  }
  // The pass's line tells the whole pass: every sheet of it is done.
  std::fputs(("quirette: " + PassProgressText(job, job.run.sheetCount) + "\n").c_str(), stderr);
}
