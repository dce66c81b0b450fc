#include "platform/file_sink.h"

#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstring>

#include "platform/critical_hook.h"
#include "platform/dos_files.h"
#include "platform/exit.h"
#include "platform/file_faults.h"
#include "platform/sink_io.h"

namespace printer {

FileSink::~FileSink() {
  if (fd_ >= 0) ::close(fd_);
}

bool FileSink::Open(Fault* fault) {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd_ >= 0) return true;
  int err = errno;
  fault->code = err == EROFS ? kCritWriteProtect : -1;
  fault->error = err == ENOENT ? kErrPathNotFound : kErrAccessDenied;
  fault->reason = std::strerror(err);
  fault->place = "opening the printer " + path_ + " (" + fault->reason + ")";
  return false;
}

long FileSink::Write(const char* data, std::size_t size, Fault* fault) {
  std::size_t room = InjectedWriteRoom(size);
  ssize_t n = room == 0 ? -1 : ::write(fd_, data, room);
  if (n > 0) {
    WriteRoomUsed(static_cast<std::size_t>(n));
    return n;
  }
  int err = n == 0 ? EIO : errno;
  if (err == EINTR) return 0;
  *fault = WriteFault(err, true, "");
  fault->place = "writing to the printer file " + path_ + " (" + fault->reason + ")";
  return -1;
}

bool FileSink::EndRun(Fault*) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  return true;
}

std::string FileSink::Where() const {
  char* full = ::realpath(path_.c_str(), nullptr);
  std::string where = full ? full : path_;
  ::free(full);
  return where;
}

std::string FileSink::Device() const { return dosfs::DriveOf(path_); }

}  // namespace printer
