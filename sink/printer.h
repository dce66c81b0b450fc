// The printer device "lpt1": one sink per process. Every open of "lpt1" and
// every byte the program prints go into it, in order. The facade buffers the
// bytes, hands them on at the printer's pace, offers its faults to the user
// and dispatches to the one current Sink (sink/printer_sink.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sink/printer_sink.h"

namespace printer {

// Builds the sink for every QUIRETTE_LPT1 value the program takes, kinds
// above this layer too (a PDF file, a CUPS queue); set once at start-up.
// Until then printer::MakeSink builds it.
void SetSinkMaker(MakeFn make);

// Opens the sink named by QUIRETTE_LPT1 (a device, FIFO, file, "|command",
// a kind the sink maker knows), else the file lpt1.pcl in the current directory.
// False with a run-time error number and a description of the failing step
// when it cannot. True at once when a sink is already in place.
bool Open(int* error, std::string* place);
bool IsOpen();

// Puts a sink in place as if opened (tests, and a caller that builds its own);
// it gets no wait hooks and no exit handler. nullptr: no sink.
void Install(std::unique_ptr<Sink> sink);
// Closes any sink without asking anything and forgets everything.
void Reset();

// While one lives, every byte the program prints goes to its sink, as to a
// printer opened afresh; the printer in place before (its sink, the bytes
// it has not taken, its job and counts) stands aside untouched and is back
// when it goes. For output that must not reach the printer (the preview).
class Diversion {
 public:
  explicit Diversion(std::unique_ptr<Sink> sink);
  ~Diversion();
  Diversion(const Diversion&) = delete;
  Diversion& operator=(const Diversion&) = delete;

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

// Appends bytes; a failure that the user does not retry ends the program
// with the run-time error report, or, inside a pass (below), gives the job up.
void Write(std::string_view bytes);
// A line of text and the CR LF that ends it, then Flush(): what a page is
// made of, in one call.
void WriteLine(std::string_view line);

// While one lives (a print pass), a fault the user does not retry gives the
// job up instead of ending the program at once: nothing more is sent,
// GaveUp() says so, and the pass returns for the run to end with
// EndGivenUp(), with the same report.
class FaultsGiveUpTheJob {
 public:
  FaultsGiveUpTheJob();
  ~FaultsGiveUpTheJob();
  FaultsGiveUpTheJob(const FaultsGiveUpTheJob&) = delete;
  FaultsGiveUpTheJob& operator=(const FaultsGiveUpTheJob&) = delete;

 private:
  bool before_;
};
bool GaveUp();
// Ends the program with the run-time error report of the fault given up.
[[noreturn]] void EndGivenUp();
// A group of commands is complete. Bytes are handed on in blocks, never
// more than one block ahead of what the printer has taken.
void Flush();
// Hands every buffered byte to the printer now.
void Drain();
// The BIOS printer status byte; bit 7 set means not busy.
uint8_t Status();
// Drains, ends the job and the run (a file's output put in place), and
// closes the sink; a fault in putting the output in place ends the program
// with the run-time error report. The last step of an ordinary run.
void FinishRun();
// As FinishRun, quietly: at every end of the program, from the exit chain.
void Close();

// The next job to begin carries this (a job begins at its first byte); once
// it has ended, jobs carry pass kOther until the next call. A file keeps the
// run's output only when a job of a pass or a soft-font download began.
void BeginJob(const JobInfo& job);
// Ends the print job now: for a spooler command its input is closed, so the
// job prints, and its exit status is checked; other sinks are drained. Runs
// by itself before every wait for the user once the sink is open. False when
// the user stopped a wait for it (Esc at the spooler wait).
bool EndJob();
// The user stopped the job under way: what the printer has not taken is
// dropped and the sink told; the next byte begins a new job. True when a
// job was under way.
bool AbandonJob();
// True when every job starts at the printer's defaults (a spooler, CUPS).
bool JobsStartFresh();
// While kept, waits do not end the spooler job: set it around the title
// question, whose page belongs to the back pass's job (a new job would reset
// the font the back pass left), and clear it before the completion screen.
void KeepJobAcrossWaits(bool keep);
// Bytes sent at the start of every fresh job (a spooler's) that begins after
// this call (not the one under way), since such a job starts from the
// printer's defaults: set it right after sending the job header.
void SetJobPrologue(std::string_view bytes);

// The full path of the file the output goes to; empty for a device or command.
std::string Where();
// Whether the output is drawn as PDF (SinkInfo::drawsPdf); false without a sink.
bool DrawsPdf();
// True when the output drives paper: a device, a FIFO, a spooler command or
// a CUPS queue. False for a regular file and a PDF, which only hold what a
// printer would print, so nothing waits for sheets to be put back.
bool PaperMoves();
// What the user should know about the output (SinkInfo::notes).
std::vector<std::string> Notes();

// Bytes written so far, and bytes the printer has taken of them; a caller
// that marks where its pages begin can show the page being handed over.
uint64_t BytesWritten();
uint64_t BytesTaken();

// Called at least every 50 ms while the facade waits for the printer (room
// for bytes, the end of a spooler job), and after every part of a hand-over
// that the printer took in pieces, while it is set. Returns true to stop
// waiting: the user pressed Esc. The facade then hands on nothing more until
// AbandonJob or the next BeginJob.
using WaitHook = std::function<bool()>;
void SetWaitHook(WaitHook hook);
// For a sink inside a request that may take a while (a CUPS server slow to
// answer): looks at the keyboard as a wait does, through the wait hook while
// one is set; at start-up, before any, Esc itself is looked for and a note
// says what the program waits for. True when the user stopped the wait: the
// sink then fails its call with a fault marked stopped.
bool UserStopsWaiting();
// True while the facade waits for a spooler command to finish its job, for
// a wait hook that tells the user so.
bool WaitingForJobEnd();
// What that wait waits for: "the print command", "the printer (laser)".
std::string JobEndWaitsFor();

// The BIOS status byte for a printer port status read with LPGETSTATUS from
// a device of the given major number (6: parallel port, 180: USB printer).
uint8_t StatusFromDevice(unsigned major, int raw);

}  // namespace printer
