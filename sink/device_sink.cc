#include "sink/device_sink.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/critical_hook.h"
#include "platform/exit.h"
#include "sink/printer.h"
#include "sink/sink_io.h"

namespace printer {
namespace {
constexpr unsigned kLpMajor = 6;
constexpr unsigned kUsbMajor = 180;
}  // namespace

DeviceSink::~DeviceSink() {
  if (fd_ >= 0) ::close(fd_);
}

bool DeviceSink::Open(Fault* fault) {
  struct stat st;
  if (::stat(path_.c_str(), &st) == 0) {
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
  } else {
    // An unplugged printer: never create a plain file in its place.
    errno = ENODEV;
  }
  if (fd_ >= 0) {
    // The kernel's drivers otherwise retry a failed write silently and for
    // ever; with this, out of paper and off line reach the user.
    ::ioctl(fd_, LPABORT, 1);
    return true;
  }
  int err = errno;
  fault->code = err == ENODEV ? kCritNotReady : CriticalCodeForWrite(err, false);
  fault->error = err == ENOENT ? kErrPathNotFound : kErrAccessDenied;
  fault->reason = std::strerror(err);
  fault->place = OpeningPlace(path_, fault->reason);
  return false;
}

long DeviceSink::Write(const char* data, std::size_t size, Fault* fault) {
  long n = WriteIfRoom(fd_, data, size);
  if (n >= 0) return n;
  *fault = WriteFault(errno, false, "");
  uint8_t status;
  if (ReadDeviceStatus(fd_, &status)) FaultFromStatus(status, fault);
  fault->place = WritingPlace(path_, fault->reason);
  return -1;
}

bool DeviceSink::FaultFromStatus(uint8_t status, Fault* fault) {
  constexpr uint8_t kPaperOut = 0x20, kSelected = 0x10, kError = 0x08;
  if (status & kPaperOut) {
    fault->code = kCritOutOfPaper;
  } else if (!(status & kSelected)) {
    fault->code = kCritNotReady;
  } else if (status & kError) {
    fault->code = kCritGeneralFailure;
    char byte[8];
    std::snprintf(byte, sizeof byte, "0x%02X", status);
    fault->reason = std::string("printer status ") + byte;
  } else {
    return false;
  }
  return true;
}

bool ReadDeviceStatus(int fd, uint8_t* status) {
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) return false;
  const unsigned major = ::major(st.st_rdev);
  if (major != kLpMajor && major != kUsbMajor) return false;
  int raw = 0;
  // A status the driver cannot read is a ready printer, as ever.
  *status = ::ioctl(fd, LPGETSTATUS, &raw) < 0 ? kStatusReady : StatusFromDevice(major, raw);
  return true;
}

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
  return kStatusReady;
}

}  // namespace printer
