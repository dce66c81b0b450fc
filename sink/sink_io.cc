/*
 * Writes to a descriptor without waiting and turns a failed write into a fault for the user. A
 * write gives a count, 0 for try again later, or -1 with errno; that errno then goes through the
 * critical code table into the fault's error number, reason and place.
 */
#include "sink/sink_io.h"

#include <errno.h>
#include <limits.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/critical_hook.h"
#include "platform/exit.h"

namespace printer {

long WriteIfRoom(int fd, const char* data, std::size_t size) {
  pollfd p{fd, POLLOUT, 0};
  // The zero timeout only asks. An error condition on fd also counts as ready, so the write below
  // reports it through errno.
  int r = ::poll(&p, 1, 0);
  if (r < 0 && errno == EINTR) return 0;
  if (r == 0) return 0;
  ssize_t n = ::write(fd, data, std::min<std::size_t>(size, PIPE_BUF));
  if (n < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
  if (n == 0) {
    errno = EIO;  // a device that takes nothing at all
    return -1;
  }
  return n;
}

int CriticalCodeForWrite(int err, bool file) {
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

Fault WriteFault(int err, bool file, const std::string& place) {
  Fault fault;
  fault.code = CriticalCodeForWrite(err, file);
  // A negative code marks an errno that the table does not list, such as EACCES, reported as a
  // plain disk write error.
  fault.error = fault.code < 0 ? kErrDiskWrite : kErrCriticalBase + fault.code;
  fault.reason = std::strerror(err);
  fault.place = place;
  return fault;
}

std::string OpeningPlace(const std::string& path, const std::string& reason) {
  return "opening the printer " + path + " (" + reason + ")";
}

std::string WritingPlace(const std::string& path, const std::string& reason) {
  return "writing to the printer LPT1 (" + path + ": " + reason + ")";
}

}  // namespace printer
