// The printer as one seam: every kind of destination (a character device, a
// FIFO, a regular file, a spooler command, and the kinds above this layer: a
// PDF file, a CUPS queue) is a Sink. The facade in sink/printer.h buffers,
// paces and retries; a sink only hands bytes on and knows its job boundaries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/critical_hook.h"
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

// A fault a sink met (platform/critical_hook.h).
using Fault = ::Fault;

// How far a step that may take a while has come.
enum class Progress { kDone, kWaiting, kFailed };

// The BIOS status byte of a printer that is ready: not busy, selected.
constexpr uint8_t kStatusReady = 0x90;

// What the program says about a sink and how the facade feeds it. The sink
// fills it when it is made and keeps it up to date (a CUPS queue's name once
// it is found, a PDF's notes as it is drawn).
struct SinkInfo {
  // The device as the critical-error box names it: "LPT1", the drive of a
  // file ("C:"), a CUPS queue.
  std::string device = "LPT1";
  // Where the output goes when it is a file: its full path, for "Printer
  // output: ..."; empty for devices, commands and queues.
  std::string where;
  // What a wait for the end of a job waits for, as the screen names it.
  std::string waitsFor = "the print command";
  // What the user should know about the output once the run is printed (a
  // PDF's soft fonts drawn in a built-in font), each said once.
  std::vector<std::string> notes;
  // Bytes worth gathering before they are handed on; 0 hands every write on
  // at once (a sink that keeps everything in memory).
  std::size_t blockSize = 16 * 1024;
  // Every job starts at the printer's defaults (a spooler or CUPS job), so
  // each job after the first is given the job prologue.
  bool jobsStartFresh = false;
  // The output is drawn as PDF from the PCL (a PDF file, a CUPS queue that
  // takes PDF): the renderer then reads any character whole, in the UTF-8
  // symbol set, where a printer's built-in fonts have few. Known once open.
  bool drawsPdf = false;
  // The BIOS status byte of an output with no printer device behind it
  // (a device's own comes from its status lines).
  uint8_t status = kStatusReady;
};

// A job under way at a sink, from its first byte on.
class Job {
 public:
  // Dropped without Finish or Cancel, when the program ends at once: it
  // waits for nothing, and a job handed over whole goes on printing.
  virtual ~Job() = default;

  // Everything was handed on; now hand the job over (the spooler command
  // reaped, the CUPS document closed). Called again while it answers
  // kWaiting; kFailed with *fault filled, after which a retry calls Finish
  // again and the sink sends the whole job again.
  virtual Progress Finish(Fault* fault) {
    (void)fault;
    return Progress::kDone;
  }

  // The user stopped the job (Esc, or abort at a fault): bytes not yet
  // taken are dropped by the caller; the sink ends what it started (a
  // spooler command is stopped, a CUPS job cancelled).
  virtual void Cancel() {}
};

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

  // A job begins: called before its first byte. The sink's writes belong
  // to it until it is finished, cancelled or dropped.
  virtual std::unique_ptr<Job> BeginJob(const JobInfo& job) {
    (void)job;
    return std::make_unique<Job>();
  }

  // The run is over (at every ordinary end and after a run-time error):
  // puts its output in place, the file renamed over the previous one when a
  // job began, the previous file left alone otherwise. False with *fault.
  virtual bool EndRun(Fault* fault) {
    (void)fault;
    return true;
  }

  const SinkInfo& Info() const { return info_; }

 protected:
  SinkInfo info_;
};

// Builds the sink for a QUIRETTE_LPT1 value.
using MakeFn = std::function<std::unique_ptr<Sink>(std::string_view target)>;

// The sink for a QUIRETTE_LPT1 value of this layer's kinds: "|command", a
// character device, a FIFO or a regular file.
std::unique_ptr<Sink> MakeSink(std::string_view target);

}  // namespace printer
