/*
 * Reads whole files into a string and probes whether a file can be created. Names go through
 * HostPath first, and failures come back as return values.
 */
#include "platform/file_access.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/dos_files.h"

namespace dosfs {

ReadLimitedResult ReadFileLimited(std::string_view name, std::size_t limit, std::string* bytes) {
  bytes->clear();
  std::string path;
  int err = 0;
  if (!HostPath(name, &path, &err)) return kReadCannotOpen;
  int fd = OpenRegularFile(path);
  if (fd < 0) return kReadCannotOpen;
  char block[16384];
  for (;;) {
    ssize_t n = ::read(fd, block, sizeof block);
    // A signal can interrupt the read before any data arrives; it is simply repeated.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      bytes->clear();
      return kReadCannotOpen;
    }
    if (n == 0) break;
    bytes->append(block, static_cast<std::size_t>(n));
    // A file of exactly limit bytes still passes.
    if (bytes->size() > limit) {
      ::close(fd);
      bytes->clear();
      return kReadTooLarge;
    }
  }
  ::close(fd);
  return kReadOk;
}

bool ReadWholeFile(std::string_view name, std::string* bytes) {
  return ReadFileLimited(name, bytes->max_size() - 1, bytes) == kReadOk;
}

bool CanCreateFile(std::string_view name) {
  std::string path;
  int err = 0;
  if (!HostPath(name, &path, &err)) return false;
  // O_EXCL makes the open fail on an existing name, so the unlink below is reached only for a file
  // created here.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(path.c_str());
  return true;
}

}  // namespace dosfs
