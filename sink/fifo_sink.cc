/*
 * Sends printer output into a FIFO without blocking: opening fails at once when nobody reads it,
 * and a write takes what fits.
 */
#include "sink/fifo_sink.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "platform/critical_hook.h"
#include "platform/exit.h"
#include "sink/sink_io.h"

namespace printer {

FifoSink::~FifoSink() {
  if (fd_ >= 0) ::close(fd_);
}

bool FifoSink::Open(Fault* fault) {
  // Without a reader a plain open would wait for ever.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ >= 0) return true;
  int err = errno;
  // A non-blocking open for writing gives ENXIO when no process has the FIFO open for reading.
  if (err == ENXIO) {
    fault->code = kCritNotReady;
    fault->reason = "no program is reading the FIFO";
  } else {
    fault->code = -1;
    fault->error = err == ENOENT ? kErrPathNotFound : kErrAccessDenied;
    fault->reason = std::strerror(err);
  }
  fault->place = OpeningPlace(path_, fault->reason);
  return false;
}

long FifoSink::Write(const char* data, std::size_t size, Fault* fault) {
  long n = WriteIfRoom(fd_, data, size);
  // Zero is no fault: the pipe had no room, and *fault stays untouched.
  if (n >= 0) return n;
  *fault = WriteFault(errno, false, "");
  fault->place = WritingPlace(path_, fault->reason);
  return -1;
}

}  // namespace printer
