#include "sink/printer.h"

#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/critical_hook.h"
#include "platform/exit.h"
#include "platform/keys.h"
#include "platform/program_state.h"
#include "platform/signals.h"
#include "sink/device_sink.h"

namespace printer {
namespace {

constexpr int kWaitSliceMs = 50;  // the wait hook runs at least this often

// The bytes gathered for the printer: a page's lines go in one by one, so
// an append is a copy and nothing more once the room is taken.
class OutBuffer {
 public:
  void reserve(std::size_t n) {
    if (n > capacity_) Grow(n);
  }
  OutBuffer& append(std::string_view bytes) {
    if (bytes.empty()) return *this;
    if (bytes.size() > capacity_ - size_) Grow(size_ + bytes.size());
    std::memcpy(data_.get() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
    return *this;
  }
  OutBuffer& operator+=(std::string_view bytes) { return append(bytes); }
  // The first n bytes are gone; the rest moves to the front.
  void erase_front(std::size_t n) {
    n = std::min(n, size_);
    if (n == 0) return;
    std::memmove(data_.get(), data_.get() + n, size_ - n);
    size_ -= n;
  }
  void clear() { size_ = 0; }
  const char* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  void Grow(std::size_t least) {
    const std::size_t capacity = std::max(least, capacity_ * 2);
    auto data = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
  }

  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

struct PrinterState {
  MakeFn make;  // kept across Reset: the program's, set once
  std::unique_ptr<Sink> sink;
  // The job under way; after sink, so that it goes first.
  std::unique_ptr<Job> job_under_way;
  OutBuffer buffer;  // bytes not yet handed on
  uint64_t written = 0;
  uint64_t taken = 0;
  bool busy = false;     // inside a request: the wait hook must not re-enter
  bool failed = false;   // the user aborted; nothing more is sent
  bool faults_give_up = false;  // inside a pass: an abort gives the job up
  int given_up_error = 0;       // the fault given up, for the report at the end
  std::string given_up_place;
  bool stopped = false;  // the user stopped a wait; nothing is handed on until the job is given up
  bool job_open = false;
  JobInfo job;
  std::string prologue;
  bool keep_job = false;
  WaitHook wait_hook;
  bool waiting_for_job_end = false;
  // While Open asks the sink: when it began, and whether the screen says so.
  Sink* opening = nullptr;
  int64_t opening_since_ms = 0;
  bool told_opening = false;
  // An end of the program met inside a sink's request: thrown once the
  // sink's call has returned, never through the library that called back.
  std::exception_ptr pending_end;
};

// A reset puts a new state in the same place: the reference stays good.
PrinterState& S() {
  static PrinterState& state = ModuleState<PrinterState>();
  return state;
}

struct Busy {
  Busy() { S().busy = true; }
  ~Busy() { S().busy = false; }
};

// A signal ends the program here; what was not sent is dropped and the sink
// lets go, so the exit chain does not wait on the printer again.
void EndOnSignal() {
  if (PendingSignal() == 0) return;
  PrinterState& s = S();
  s.failed = true;
  s.buffer.clear();
  s.job_under_way.reset();  // dropped: a job handed over whole goes on printing
  ActOnSignal();
}

// Ends the program as it was asked to while a sink's request was outstanding.
void EndIfPending() {
  std::exception_ptr end = S().pending_end;
  S().pending_end = nullptr;
  if (end) std::rethrow_exception(end);
}

// What Open waits for goes on the screen once the wait is long enough to see.
constexpr int64_t kTellOpeningAfterMs = 1000;

// The job under way has ended or been given up; later ones carry kOther.
void JobOver() {
  PrinterState& s = S();
  s.job_open = false;
  s.job_under_way.reset();
  s.job.pass = Pass::kOther;
}

// Asks the user about a fault of the sink; true for a retry.
bool Retried(Fault fault, const Sink& sink) {
  if (fault.code < 0) return false;
  if (fault.device.empty()) fault.device = sink.Info().device;
  return RaiseCriticalError(fault);
}

// Offers the fault to the user; returns for a retry, ends the program on
// abort, or gives the job up inside a pass.
void Offer(const Fault& fault) {
  PrinterState& s = S();
  if (Retried(fault, *s.sink)) return;
  s.failed = true;
  s.buffer.clear();
  if (s.job_under_way) s.job_under_way->Cancel();
  JobOver();
  const int error = fault.code >= 0 ? kErrCriticalBase + fault.code
                    : fault.error   ? fault.error
                                    : kErrDiskWrite;
  if (!s.faults_give_up) RunTimeError(error, fault.place);
  s.given_up_error = error;
  s.given_up_place = fault.place;
}

// One slice of waiting for the printer; false when the user stopped the wait.
bool WaitASlice() {
  PrinterState& s = S();
  EndOnSignal();
  if (s.wait_hook && s.wait_hook()) return false;
  const int fd = s.sink->RoomFd();
  if (fd >= 0 && !s.waiting_for_job_end) {
    pollfd p{fd, POLLOUT, 0};
    ::poll(&p, 1, kWaitSliceMs);
  } else {
    ::poll(nullptr, 0, s.waiting_for_job_end ? kWaitSliceMs : 5);
  }
  EndOnSignal();
  return true;
}

void StartJob() {
  PrinterState& s = S();
  s.job_open = true;
  s.job_under_way = s.sink->BeginJob(s.job);
  if (s.sink->Info().jobsStartFresh && !s.prologue.empty()) {
    s.buffer += s.prologue;
    s.written += s.prologue.size();
  }
}

// Hands the buffer on; with wait false only what the printer takes at once.
void HandOn(bool wait) {
  PrinterState& s = S();
  std::size_t done = 0;
  // Keep the unsent rest in the buffer should the program end mid-way.
  struct Trim {
    std::size_t& done;
    ~Trim() { S().buffer.erase_front(done); }
  } trim{done};
  while (done < s.buffer.size() && !s.failed && !s.stopped) {
    Fault fault;
    long n = s.sink->Write(s.buffer.data() + done, s.buffer.size() - done, &fault);
    EndIfPending();
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      s.taken += static_cast<uint64_t>(n);
      // A printer that takes a little at a time: the screen follows it.
      if (done < s.buffer.size() && s.wait_hook && s.wait_hook()) s.stopped = true;
    } else if (n == 0) {
      if (!wait) return;
      if (!WaitASlice()) s.stopped = true;
    } else if (fault.stopped) {
      s.stopped = true;
    } else {
      Offer(fault);
    }
  }
}

}  // namespace

bool Open(int* error, std::string* place) {
  PrinterState& s = S();
  if (s.sink) return true;
  const char* env = std::getenv("QUIRETTE_LPT1");
  std::string target = env && *env ? env : "lpt1.pcl";
  // A reader that goes away must be a write fault, not the end of the process.
  ::signal(SIGPIPE, SIG_IGN);
  std::unique_ptr<Sink> sink = s.make ? s.make(target) : MakeSink(target);
  for (;;) {
    Fault fault;
    s.opening = sink.get();
    s.opening_since_ms = MonotonicMs();
    const bool opened = sink->Open(&fault);
    s.opening = nullptr;
    EndIfPending();
    if (opened) break;
    // Esc before the job form: the program ends as from the form.
    if (fault.stopped) Halt(0);
    if (Retried(fault, *sink)) continue;
    *error = fault.code >= 0 ? kErrCriticalBase + fault.code : fault.error;
    *place = fault.place;
    return false;
  }
  s.sink = std::move(sink);
  // Lines are gathered a block at a time: room for a block and a line over
  // it, taken once, so the buffer never moves as it fills.
  s.buffer.reserve(s.sink->Info().blockSize + 1024);
  console::SetBeforeWaitHook([] {
    if (S().keep_job) {
      Drain();
    } else {
      EndJob();
    }
  });
  AddExitHandler([] { Close(); });
  return true;
}

bool IsOpen() { return S().sink != nullptr; }

void Install(std::unique_ptr<Sink> sink) {
  Reset();
  S().sink = std::move(sink);
}

struct Diversion::Saved {
  PrinterState state;
};

Diversion::Diversion(std::unique_ptr<Sink> sink) : saved_(std::make_unique<Saved>()) {
  std::swap(saved_->state, S());
  S().sink = std::move(sink);
}

Diversion::~Diversion() {
  // The diverted output was only ever bytes in memory: nothing to hand over.
  std::swap(saved_->state, S());
}

void SetSinkMaker(MakeFn make) { S().make = std::move(make); }

void Reset() {
  PrinterState& s = S();
  // A job left under way is stopped, not handed over half made.
  if (s.job_under_way) s.job_under_way->Cancel();
  MakeFn make = std::move(s.make);
  s = PrinterState{};
  s.make = std::move(make);
  console::SetBeforeWaitHook(nullptr);
}

void Write(std::string_view bytes) {
  PrinterState& s = S();
  if (!s.sink || bytes.empty() || s.failed) return;
  if (!s.job_open) StartJob();
  s.buffer.append(bytes);
  s.written += bytes.size();
  if (s.sink->Info().blockSize == 0) Drain();
}

void WriteLine(std::string_view line) {
  PrinterState& s = S();
  if (!s.sink || s.failed) return;
  if (!s.job_open) StartJob();
  s.buffer.append(line).append("\r\n");
  s.written += line.size() + 2;
  if (s.buffer.size() >= s.sink->Info().blockSize) Drain();
}

FaultsGiveUpTheJob::FaultsGiveUpTheJob() : before_(S().faults_give_up) {
  S().faults_give_up = true;
}

FaultsGiveUpTheJob::~FaultsGiveUpTheJob() { S().faults_give_up = before_; }

bool GaveUp() { return S().given_up_error != 0; }

void EndGivenUp() { RunTimeError(S().given_up_error, S().given_up_place); }

void Flush() {
  PrinterState& s = S();
  if (s.sink && s.buffer.size() >= s.sink->Info().blockSize) Drain();
}

void Drain() {
  PrinterState& s = S();
  if (!s.sink || s.busy || s.buffer.empty()) return;
  Busy busy;
  HandOn(true);
}

uint8_t Status() {
  const Sink* sink = S().sink.get();
  if (!sink) return kStatusReady;
  uint8_t status;
  return ReadDeviceStatus(sink->RoomFd(), &status) ? status : sink->Info().status;
}

void BeginJob(const JobInfo& job) {
  PrinterState& s = S();
  s.job = job;
  s.stopped = false;
}

bool EndJob() {
  PrinterState& s = S();
  if (!s.sink || s.busy || s.failed) return true;
  Busy busy;
  HandOn(true);
  if (s.stopped) return false;
  if (!s.job_open) return true;
  for (;;) {
    Fault fault;
    Progress p = s.job_under_way ? s.job_under_way->Finish(&fault) : Progress::kDone;
    EndIfPending();
    if (p == Progress::kDone) break;
    if (p == Progress::kFailed && fault.stopped) {
      s.stopped = true;
      return false;
    }
    if (p == Progress::kFailed) {
      Offer(fault);
      continue;
    }
    s.waiting_for_job_end = true;
    const bool go_on = WaitASlice();
    s.waiting_for_job_end = false;
    if (!go_on) {
      s.stopped = true;
      return false;
    }
  }
  JobOver();
  return true;
}

bool JobsStartFresh() { return S().sink && S().sink->Info().jobsStartFresh; }

bool AbandonJob() {
  PrinterState& s = S();
  if (!s.sink || s.failed) return false;
  s.stopped = false;
  {
    Busy busy;
    HandOn(false);  // what the printer takes at once; the rest is dropped
  }
  s.stopped = false;
  s.taken += s.buffer.size();
  s.buffer.clear();
  const bool under_way = s.job_open;
  if (under_way && s.job_under_way) s.job_under_way->Cancel();
  EndIfPending();
  JobOver();
  return under_way;
}

namespace {

// Ends the job under way and the run; false with *fault when the output
// could not be put in place.
bool EndRun(Fault* fault) {
  PrinterState& s = S();
  if (!s.failed) {
    if (s.stopped) AbandonJob();
    EndJob();
  }
  // A job the user stopped at the last wait is not handed over half made.
  if (s.job_under_way) s.job_under_way->Cancel();
  s.job_under_way.reset();
  bool ok = s.sink->EndRun(fault);
  s.sink.reset();
  return ok;
}

}  // namespace

void FinishRun() {
  if (!S().sink) return;
  Fault fault;
  if (!EndRun(&fault)) RunTimeError(fault.error ? fault.error : kErrDiskWrite, fault.place);
}

void Close() {
  if (!S().sink) return;
  Fault ignored;
  EndRun(&ignored);
}

void KeepJobAcrossWaits(bool keep) { S().keep_job = keep; }

void SetJobPrologue(std::string_view bytes) { S().prologue = std::string(bytes); }

std::string Where() { return S().sink ? S().sink->Info().where : std::string(); }

bool DrawsPdf() { return S().sink && S().sink->Info().drawsPdf; }
// Only a file sink (also the PDF's) has a place on disk to name.
bool PaperMoves() { return !S().sink || S().sink->Info().where.empty(); }

std::vector<std::string> Notes() {
  return S().sink ? S().sink->Info().notes : std::vector<std::string>();
}

uint64_t BytesWritten() { return S().written; }
uint64_t BytesTaken() { return S().taken; }

void SetWaitHook(WaitHook hook) { S().wait_hook = std::move(hook); }

bool UserStopsWaiting() {
  PrinterState& s = S();
  // A signal ends the program once the sink's call has returned.
  if (PendingSignal() != 0 || s.pending_end) return true;
  try {
    if (s.wait_hook) return s.wait_hook();
    if (!s.opening) return false;
    if (!s.told_opening && MonotonicMs() - s.opening_since_ms >= kTellOpeningAfterMs) {
      s.told_opening = true;
      console::WriteLn("Waiting for " + s.opening->Info().waitsFor +
                       " to answer.  \"Esc\" stops it.");
    }
    return EscWaiting();
  } catch (...) {
    s.pending_end = std::current_exception();
    return true;
  }
}

bool WaitingForJobEnd() { return S().waiting_for_job_end; }

std::string JobEndWaitsFor() { return S().sink ? S().sink->Info().waitsFor : SinkInfo{}.waitsFor; }

}  // namespace printer
