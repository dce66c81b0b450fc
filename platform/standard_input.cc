/*
 * Copies standard input to its end into a temporary file and then puts that file in place of
 * descriptor 0. The switch is made only after CopyIn has succeeded; on failure descriptor 0 stays
 * as it was, though input already read from it is gone.
 */
#include "platform/standard_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/signals.h"

namespace {

// Writes all of data; false with errno set.
bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Copies descriptor 0 to fd; false with *why.
bool CopyIn(int fd, std::string* why, uint64_t* size) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // Tested before EINTR, because a Ctrl-C recorded by the handler can break off the read, and
    // the retry below would then wait for input again.
    if (InterruptPending()) return *why = "interrupted", false;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return *why = std::string("reading standard input: ") + std::strerror(errno), false;
    if (n == 0) return true;
    if (!WriteAll(fd, buffer, static_cast<std::size_t>(n)))
      return *why = std::string("keeping standard input: ") + std::strerror(errno), false;
    *size += static_cast<uint64_t>(n);
  }
}

}  // namespace

bool KeepStandardInput(std::string* why, uint64_t* size) {
  *size = 0;
  const char* tmp = std::getenv("TMPDIR");
  std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/quirette-stdin.XXXXXX";
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) {
    *why = "keeping standard input in " + path.substr(0, path.rfind('/')) + ": " +
           std::strerror(errno);
    return false;
  }
  ::unlink(path.c_str());
  bool ok = CopyIn(fd, why, size);
  // Descriptor 0 keeps the unlinked file alive after fd is closed, and dup2 does not pass on
  // close-on-exec.
  if (ok && ::dup2(fd, STDIN_FILENO) < 0) {
    *why = std::string("keeping standard input: ") + std::strerror(errno);
    ok = false;
  }
  ::close(fd);
  return ok;
}
