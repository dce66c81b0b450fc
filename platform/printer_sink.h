// The printer as one seam: every kind of destination (a character device, a
// FIFO, a regular file, a spooler command, and the kinds above this layer: a
// PDF file, a CUPS queue) is a Sink. The facade in platform/printer.h buffers,
// paces and retries; a sink only hands bytes on and knows its job boundaries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/paper_size.h"

namespace printer {

// The part of the run a job carries.
enum class Pass {
  kFront,      // the front sides of every sheet
  kBack,       // the back sides, then the cover
  kSoftFonts,  // a soft-font download from the font options screen
  kOther,      // anything else: the closing reset of an aborted run
};

// What a sink is told when a job begins.
struct JobInfo {
  std::string textFile;  // the text being printed, as the user named it; empty for soft fonts
  std::string title;     // the booklet's title; may be empty
  Pass pass = Pass::kOther;
  paper::Size paper = paper::Size::kLetter;
  bool duplex = false;  // the printer turns the sheets itself
};

// A fault a sink met, in the program's terms and in the system's words.
struct Fault {
  // The critical error to offer the user (kCritNotReady, kCritOutOfPaper,
  // ...), or -1 when a retry cannot help: the run then ends with the
  // run-time error `error` (an aborted critical error ends it with 150 + code).
  int code = -1;
  int error = 0;
  // The system's own words: the errno text, the spooler's first line of
  // error output, a CUPS message. Shown in the critical-error box.
  std::string reason;
  // For a printer problem (code kCritGeneralFailure): what the box names
  // after "Problem is " ("Paper jam"), at most 18 characters; empty for the
  // code's own text.
  std::string problem;
  // The failing step for the run-time error report: "writing to the
  // printer LPT1 (/dev/usb/lp0: No such device)".
  std::string place;
  // The user stopped the request with Esc while it waited for an answer
  // (printer::UserStopsWaiting): nothing to offer, the wait is over.
  bool stopped = false;
};

// How far a step that may take a while has come.
enum class Progress { kDone, kWaiting, kFailed };

// The BIOS status byte of a printer that is ready: not busy, selected.
constexpr uint8_t kStatusReady = 0x90;

class Sink {
 public:
  virtual ~Sink() = default;

  // Makes the destination ready to take bytes (at start-up). False with
  // *fault filled; a fault with a critical code is offered to the user and
  // Open is called again on a retry.
  virtual bool Open(Fault* fault) = 0;

  // Hands on up to size bytes without waiting for the printer: the count
  // taken, 0 when the printer has no room at the moment (the caller waits on
  // RoomFd and polls the keyboard), or -1 with *fault filled. After a fault
  // the caller may call again with the same bytes (a retry); nothing the
  // sink took before is sent twice or lost.
  virtual long Write(const char* data, std::size_t size, Fault* fault) = 0;

  // A descriptor that polls writable once Write may take bytes again; -1
  // when there is none to wait on (the caller then naps briefly).
  virtual int RoomFd() const { return -1; }

  // Bytes worth gathering before they are handed on; 0 hands every write on
  // at once (a sink that keeps everything in memory).
  virtual std::size_t BlockSize() const { return 16 * 1024; }

  // True when every job starts at the printer's defaults (a spooler or CUPS
  // job), so each job after the first is given the job prologue.
  virtual bool JobsStartFresh() const { return false; }

  // A job begins: called before its first byte.
  virtual void BeginJob(const JobInfo& job) { (void)job; }

  // The job under way is complete: everything was handed on; now hand it
  // over (the spooler command reaped, the CUPS document closed). Called
  // again while it answers kWaiting; kFailed with *fault filled, after which
  // a retry calls EndJob again and the sink sends the whole job again.
  virtual Progress EndJob(Fault* fault) {
    (void)fault;
    return Progress::kDone;
  }

  // The user stopped the job under way (Esc, or abort at a fault): bytes not
  // yet taken are dropped by the caller; the sink ends what it started (a
  // spooler command is stopped, a CUPS job cancelled).
  virtual void AbandonJob() {}

  // The program ends at once (a signal): wait for nothing, and leave a job
  // that was handed over whole to go on printing.
  virtual void LetGo() {}

  // The run is over (at every ordinary end and after a run-time error):
  // puts its output in place, the file renamed over the previous one when a
  // job began, the previous file left alone otherwise. False with *fault.
  virtual bool EndRun(Fault* fault) {
    (void)fault;
    return true;
  }

  // The BIOS printer status byte; bit 7 set means not busy.
  virtual uint8_t Status() { return kStatusReady; }

  // Where the output goes when it is a file: its full path, for
  // "Printer output: ..."; empty for devices, commands and queues.
  virtual std::string Where() const { return {}; }

  // The device as the critical-error box names it: "LPT1", or the drive of
  // a file ("C:").
  virtual std::string Device() const { return "LPT1"; }

  // What a wait for the end of a job waits for, as the screen names it.
  virtual std::string JobEndWaitsFor() const { return "the print command"; }

  // True when the output is drawn as PDF from the PCL (a PDF file, a CUPS
  // queue that takes PDF): the renderer then reads any character whole, in
  // the UTF-8 symbol set, where a printer's built-in fonts have few.
  virtual bool DrawsPdf() const { return false; }

  // What the user should know about the output once the run is printed
  // (a PDF's soft fonts drawn in a built-in font), each said once.
  virtual std::vector<std::string> Notes() const { return {}; }
};

// Whether a QUIRETTE_LPT1 value names a kind of sink ("cups:laser", "out.pdf").
using ClaimsFn = std::function<bool(std::string_view target)>;
// Builds the sink for a value it claims.
using MakeFn = std::function<std::unique_ptr<Sink>(std::string_view target)>;

// Adds a kind of sink that lives above this layer (at start-up, from main).
// Kinds registered later are asked first.
void RegisterSinkKind(ClaimsFn claims, MakeFn make);
// Forgets the registered kinds.
void ClearSinkKinds();

// The sink for a QUIRETTE_LPT1 value: a registered kind that claims it,
// else "|command", a character device, a FIFO or a regular file.
std::unique_ptr<Sink> MakeSink(std::string_view target);

}  // namespace printer
