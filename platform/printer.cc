#include "platform/printer.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/exit.h"

namespace printer {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

struct Sink {
  int fd = -1;
  std::string name;          // as the user sees it in messages
  std::string buffer;
  std::string* capture = nullptr;
  uint8_t capture_status = 0x90;
};

Sink& S() {
  static Sink sink;
  return sink;
}

void WriteAll(const char* data, std::size_t size) {
  Sink& s = S();
  while (size > 0) {
    ssize_t n = ::write(s.fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) RunTimeError(kErrDiskWrite, "writing to the printer " + s.name);
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

bool Open(int* error, std::string* place) {
  Sink& s = S();
  if (s.capture || s.fd >= 0) return true;
  const char* env = std::getenv("QUIRETTE_LPT1");
  std::string path = env && *env ? env : "lpt1.pcl";
  s.name = path;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    *error = errno == ENOENT ? kErrPathNotFound : kErrAccessDenied;
    *place = "opening the printer " + path + " (" + std::strerror(errno) + ")";
    return false;
  }
  s.fd = fd;
  return true;
}

bool IsOpen() { return S().capture || S().fd >= 0; }

void Write(std::string_view bytes) {
  Sink& s = S();
  if (s.capture) {
    s.capture->append(bytes);
    return;
  }
  s.buffer.append(bytes);
}

void Flush() {
  if (S().buffer.size() >= kBlock) Drain();
}

void Drain() {
  Sink& s = S();
  if (s.capture || s.buffer.empty() || s.fd < 0) return;
  std::string pending;
  pending.swap(s.buffer);
  WriteAll(pending.data(), pending.size());
}

uint8_t Status() {
  Sink& s = S();
  if (s.capture) return s.capture_status;
  return 0x90;
}

void Close() {
  Sink& s = S();
  if (s.fd >= 0) {
    Drain();
    ::close(s.fd);
    s.fd = -1;
  }
}

void CaptureForTest(std::string* out) {
  Sink& s = S();
  s.capture = out;
  s.buffer.clear();
  s.capture_status = 0x90;
}

void SetCaptureStatusForTest(uint8_t status) { S().capture_status = status; }

}  // namespace printer
