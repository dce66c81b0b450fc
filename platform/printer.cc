#include "platform/printer.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <linux/lp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/console.h"
#include "platform/critical_hook.h"
#include "platform/dos_files.h"
#include "platform/exit.h"
#include "platform/file_faults.h"
#include "platform/signals.h"

namespace printer {
namespace {

constexpr std::size_t kBlock = 64 * 1024;
constexpr uint8_t kReady = 0x90;  // not busy, selected
constexpr unsigned kLpMajor = 6;
constexpr unsigned kUsbMajor = 180;

enum class Kind { kNone, kFile, kFifo, kDevice, kCommand };

struct Sink {
  Kind kind = Kind::kNone;
  int fd = -1;
  std::string path;    // the file, device or command the user named
  std::string device;  // as critical errors name it: "LPT1", or a drive
  std::string buffer;  // bytes not yet handed on
  unsigned major = 0;  // of a character device
  std::string* capture = nullptr;
  uint8_t capture_status = kReady;
  bool busy = false;    // inside a request: the wait hook must not re-enter
  bool failed = false;  // the user aborted; nothing more is sent

  // A spooler command: one run of it per job. The whole job is kept, so a
  // command that dies can be run again on the same bytes: nothing is lost.
  pid_t child = -1;
  int messages = -1;  // the command's own output, for the error report
  bool job_pending = false;
  std::string job;
  std::size_t job_sent = 0;
  std::string prologue;
  bool keep_job = false;
};

Sink& S() {
  static Sink sink;
  return sink;
}

struct Busy {
  Busy() { S().busy = true; }
  ~Busy() { S().busy = false; }
};

// Offers the fault to the user; returns for a retry, ends the program on abort.
void Fault(int code, const std::string& place) {
  Sink& s = S();
  if (RaiseCriticalError(code, s.device)) return;
  s.failed = true;
  s.buffer.clear();
  s.job.clear();
  RunTimeError(kErrCriticalBase + code, place);
}

// The critical error code of a failed write, or -1 when the user cannot fix it.
int CodeForWrite(int err) {
  const bool file = S().kind == Kind::kFile;
  switch (err) {
    case EROFS:
      return kCritWriteProtect;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      // A full disk (or a file-size limit) is no paper tray; free space and retry.
      return file ? kCritWriteFault : kCritOutOfPaper;
    case EIO:
      return file ? kCritWriteFault : kCritNotReady;
    case ENXIO:
    case ENODEV:
    case EBUSY:
    case ETIMEDOUT:
      return kCritNotReady;
    case EPIPE:
      return kCritWriteFault;
    default:
      return -1;
  }
}

std::string WritePlace(const std::string& detail) {
  Sink& s = S();
  if (s.kind == Kind::kCommand) {
    return "writing to the printer command \"" + s.path + "\" (" + detail + ")";
  }
  if (s.kind == Kind::kFile) return "writing to the printer file " + s.path + " (" + detail + ")";
  return "writing to the printer LPT1 (" + s.path + ": " + detail + ")";
}

// The first line of what the spooler command said, for the error report.
std::string CommandMessage() {
  Sink& s = S();
  if (s.messages < 0) return {};
  char text[256];
  ssize_t n = ::pread(s.messages, text, sizeof text - 1, 0);
  if (n <= 0) return {};
  std::string line(text, static_cast<std::size_t>(n));
  line = line.substr(0, line.find('\n'));
  return line.empty() ? line : ": " + line;
}

// A signal ends the program here; what was not sent is dropped and a
// spooler command is left to finish on its own, so the exit chain does not
// wait on the printer again.
void EndOnSignal() {
  if (PendingSignal() == 0) return;
  Sink& s = S();
  s.failed = true;
  s.buffer.clear();
  s.job.clear();
  s.child = -1;
  ActOnSignal();
}

// Collects the spooler command; true when it ended with exit status 0.
bool ReapCommand(std::string* why) {
  Sink& s = S();
  if (s.fd >= 0) ::close(s.fd);
  s.fd = -1;
  if (s.child < 0) return true;
  int status = 0;
  pid_t r;
  // Polled, so that a signal still ends the program while a command goes on
  // after its input has ended (a network copy waiting for the far end to
  // hang up).
  for (;;) {
    r = ::waitpid(s.child, &status, WNOHANG);
    if (r != 0 && !(r < 0 && errno == EINTR)) break;
    EndOnSignal();
    ::poll(nullptr, 0, 10);
  }
  s.child = -1;
  if (r < 0) return true;  // already collected elsewhere: nothing to check
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  if (WIFEXITED(status)) {
    *why = "exit status " + std::to_string(WEXITSTATUS(status));
  } else {
    *why = "killed by signal " + std::to_string(WTERMSIG(status));
  }
  *why += CommandMessage();
  return false;
}

// Starts the spooler command with its standard input on a pipe.
bool StartCommand() {
  Sink& s = S();
  int pipefd[2];
  if (::pipe2(pipefd, O_CLOEXEC) < 0) return false;
  if (s.messages < 0) s.messages = ::memfd_create("quirette-spooler", MFD_CLOEXEC);
  if (s.messages >= 0 && (::ftruncate(s.messages, 0) < 0 || ::lseek(s.messages, 0, SEEK_SET) < 0)) {
    ::close(s.messages);
    s.messages = -1;
  }
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipefd[0]);
    ::close(pipefd[1]);
    return false;
  }
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec.
    ::dup2(pipefd[0], 0);
    int out = s.messages >= 0 ? s.messages : ::open("/dev/null", O_WRONLY);
    // Its chatter ("request id is ...") must not land on the program's screen.
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
    }
    ::signal(SIGPIPE, SIG_DFL);
    ::execl("/bin/sh", "sh", "-c", s.path.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipefd[0]);
  s.fd = pipefd[1];
  s.child = pid;
  return true;
}

void WaitUntilWritable(int fd) {
  for (;;) {
    EndOnSignal();
    pollfd p{fd, POLLOUT, 0};
    int r = ::poll(&p, 1, 200);
    if (r > 0 || (r < 0 && errno != EINTR)) return;  // ready, or an error the write reports
  }
}

// Writes data[*sent..size) to the sink's descriptor, asking the user about
// every fault; *sent moves on with every byte handed over, so a retry goes on
// from where the failure stopped.
void WriteFrom(const char* data, std::size_t size, std::size_t* sent) {
  Sink& s = S();
  while (*sent < size) {
    if (s.kind == Kind::kCommand && s.fd < 0) {
      if (!StartCommand()) {
        Fault(kCritWriteFault,
              "starting the printer command \"" + s.path + "\" (" + std::strerror(errno) + ")");
        continue;
      }
      *sent = 0;  // a new run of the command gets the whole job
    }
    std::size_t room = InjectedWriteRoom(size - *sent);
    if (s.kind != Kind::kFile) {
      // Small writes, each once the device has room, so that a printer
      // that takes nothing never blocks a write a signal cannot end.
      WaitUntilWritable(s.fd);
      room = std::min<std::size_t>(room, PIPE_BUF);
    }
    ssize_t n = room == 0 ? -1 : ::write(s.fd, data + *sent, room);
    if (n > 0) WriteRoomUsed(static_cast<std::size_t>(n));
    if (n > 0) {
      *sent += static_cast<std::size_t>(n);
      continue;
    }
    int err = n == 0 ? EIO : errno;
    if (err == EINTR) {
      EndOnSignal();
      continue;
    }
    int code = n == 0 ? kCritNotReady : CodeForWrite(err);
    if (code < 0) {
      s.failed = true;
      RunTimeError(kErrDiskWrite, WritePlace(std::strerror(err)));
    }
    std::string detail = n == 0 ? "the device takes no more bytes" : std::strerror(err);
    if (s.kind == Kind::kCommand) {
      std::string why;
      ReapCommand(&why);  // it has gone; the retry starts it again
      if (!why.empty()) detail += ", " + why;
    }
    Fault(code, WritePlace(detail));
  }
}

void DrainLocked() {
  Sink& s = S();
  if (s.failed || (s.fd < 0 && s.kind != Kind::kCommand)) return;
  if (s.kind == Kind::kCommand) {
    s.job += s.buffer;
    s.buffer.clear();
    if (s.job_sent < s.job.size()) WriteFrom(s.job.data(), s.job.size(), &s.job_sent);
    return;
  }
  std::size_t sent = 0;
  // Keep the unsent rest in the buffer should the program end mid-way.
  struct Trim {
    std::size_t& sent;
    ~Trim() { S().buffer.erase(0, sent); }
  } trim{sent};
  WriteFrom(s.buffer.data(), s.buffer.size(), &sent);
}

void EndCommandJob() {
  Sink& s = S();
  for (;;) {
    DrainLocked();
    std::string why;
    if (ReapCommand(&why)) break;
    Fault(kCritWriteFault,
          "printing the job of the printer command \"" + s.path + "\" (" + why + ")");
    s.job_sent = 0;  // the retry runs the command again on the whole job
  }
  s.job.clear();
  s.job_sent = 0;
  s.job_pending = false;
}

int OpenErrorNumber(int err) { return err == ENOENT ? kErrPathNotFound : kErrAccessDenied; }

// Opens the named path as the sink. False with the run-time error number and
// place; device faults are first offered to the user.
bool OpenPath(int* error, std::string* place) {
  Sink& s = S();
  for (;;) {
    struct stat st;
    bool exists = ::stat(s.path.c_str(), &st) == 0;
    int fd = -1;
    int code = -1;
    std::string why;
    if (exists && S_ISCHR(st.st_mode)) {
      s.kind = Kind::kDevice;
      s.device = "LPT1";
      s.major = ::major(st.st_rdev);
      fd = ::open(s.path.c_str(), O_WRONLY | O_CLOEXEC);
      if (fd < 0) code = CodeForWrite(errno);
    } else if (exists && S_ISFIFO(st.st_mode)) {
      s.kind = Kind::kFifo;
      s.device = "LPT1";
      // Without a reader a plain open would wait for ever.
      fd = ::open(s.path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd < 0 && errno == ENXIO) {
        code = kCritNotReady;
        why = "no program is reading the FIFO";
      }
      if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    } else if (!exists && s.path.rfind("/dev/", 0) == 0) {
      // An unplugged printer: never create a plain file in its place.
      s.kind = Kind::kDevice;
      s.device = "LPT1";
      errno = ENODEV;
      code = kCritNotReady;
    } else {
      s.kind = Kind::kFile;
      s.device = dosfs::DriveOf(s.path);
      fd = ::open(s.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      if (fd < 0 && errno == EROFS) code = kCritWriteProtect;
    }
    if (fd >= 0) {
      s.fd = fd;
      if (s.kind == Kind::kDevice) {
        // The kernel's drivers otherwise retry a failed write silently and
        // for ever; with this, out of paper and off line reach the user.
        ::ioctl(fd, LPABORT, 1);
      }
      return true;
    }
    int err = errno;
    if (why.empty()) why = std::strerror(err);
    *place = "opening the printer " + s.path + " (" + why + ")";
    if (code < 0) {
      *error = OpenErrorNumber(err);
      return false;
    }
    if (RaiseCriticalError(code, s.device)) continue;
    *error = kErrCriticalBase + code;
    return false;
  }
}

}  // namespace

bool Open(int* error, std::string* place) {
  Sink& s = S();
  if (s.capture || s.kind != Kind::kNone) return true;
  const char* env = std::getenv("QUIRETTE_LPT1");
  std::string target = env && *env ? env : "lpt1.pcl";
  // A reader that goes away must be a write fault, not the end of the process.
  ::signal(SIGPIPE, SIG_IGN);
  if (target[0] == '|') {
    s.kind = Kind::kCommand;
    s.device = "LPT1";
    s.path = target.substr(1);
  } else {
    s.path = target;
    if (!OpenPath(error, place)) {
      s.kind = Kind::kNone;
      return false;
    }
  }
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

bool IsOpen() { return S().capture || S().kind != Kind::kNone; }

void Write(std::string_view bytes) {
  Sink& s = S();
  if (s.capture) {
    s.capture->append(bytes);
    return;
  }
  if (bytes.empty() || s.failed) return;
  if (s.kind == Kind::kCommand && !s.job_pending) {
    s.job_pending = true;
    s.job = s.prologue;
    s.job_sent = 0;
  }
  s.buffer.append(bytes);
}

void Flush() {
  if (S().buffer.size() >= kBlock) Drain();
}

void Drain() {
  Sink& s = S();
  if (s.capture || s.busy || s.buffer.empty()) return;
  Busy busy;
  DrainLocked();
}

void EndJob() {
  Sink& s = S();
  if (s.capture || s.busy || s.failed) return;
  Busy busy;
  if (s.kind == Kind::kCommand) {
    if (s.job_pending) EndCommandJob();
  } else {
    DrainLocked();
  }
}

void KeepJobAcrossWaits(bool keep) { S().keep_job = keep; }

void SetJobPrologue(std::string_view bytes) { S().prologue = std::string(bytes); }

uint8_t StatusFromDevice(unsigned major, int raw) {
  const bool no_error = raw & LP_PERRORP;  // the error line is active low
  const uint8_t error_bit = no_error ? 0 : 0x08;
  if (major == kLpMajor) return static_cast<uint8_t>((raw & 0xF0) | error_bit);
  if (major == kUsbMajor) {
    // A USB printer has no busy line; bit 7 stays clear.
    const bool selected = raw & LP_PSELECD;
    const bool paper_out = raw & LP_POUTPA;
    const uint8_t not_busy = selected && no_error && !paper_out ? 0x80 : 0;
    return static_cast<uint8_t>(not_busy | (raw & 0x30) | error_bit);
  }
  return kReady;
}

uint8_t Status() {
  Sink& s = S();
  if (s.capture) return s.capture_status;
  if (s.kind != Kind::kDevice || s.fd < 0) return kReady;
  int raw = 0;
  if (::ioctl(s.fd, LPGETSTATUS, &raw) < 0) return kReady;
  return StatusFromDevice(s.major, raw);
}

void Close() {
  Sink& s = S();
  if (s.capture || s.kind == Kind::kNone) return;
  if (!s.failed) EndJob();
  if (s.fd >= 0) ::close(s.fd);
  s.fd = -1;
  std::string ignored;
  ReapCommand(&ignored);
  if (s.messages >= 0) ::close(s.messages);
  s.messages = -1;
  s.kind = Kind::kNone;
}

void CaptureForTest(std::string* out) {
  Sink& s = S();
  s.capture = out;
  s.buffer.clear();
  s.capture_status = kReady;
}

void SetCaptureStatusForTest(uint8_t status) { S().capture_status = status; }

void ResetForTest() {
  Sink& s = S();
  if (s.fd >= 0) ::close(s.fd);
  s.fd = -1;
  std::string ignored;
  ReapCommand(&ignored);
  if (s.messages >= 0) ::close(s.messages);
  s = Sink{};
  console::SetBeforeWaitHook(nullptr);
}

}  // namespace printer
