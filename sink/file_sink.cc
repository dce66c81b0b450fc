#include "sink/file_sink.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/critical_hook.h"
#include "platform/dos_files.h"
#include "platform/exit.h"
#include "platform/file_calls.h"
#include "sink/sink_io.h"

namespace printer {
namespace {

std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path with every symbolic link along its last part followed, so that
// the link's target is the file replaced and the link stays a link.
std::string FollowLinks(std::string path) {
  for (int depth = 0; depth < 40; ++depth) {
    char link[4096];
    ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
    if (n <= 0) break;
    std::string next(link, static_cast<std::size_t>(n));
    path = next[0] == '/' ? next : DirectoryOf(path) + next;
  }
  return path;
}

// The mode a new file gets: 0666 less the process's umask.
mode_t NewFileMode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

FileSink::FileSink(std::string path, bool holdsPdf) : path_(std::move(path)) {
  info_.drawsPdf = holdsPdf;
  // Nothing reads the file before the run ends, and the kernel takes a big
  // write for about half the CPU that many small ones take.
  info_.blockSize = 256 * 1024;
  Describe();
}

FileSink::~FileSink() {
  if (fd_ < 0) return;
  ::close(fd_);
  if (!unnamed_) ::unlink(temp_.c_str());
}

std::string FileSink::TempName(int attempt) const {
  std::size_t slash = target_.rfind('/');
  const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  return DirectoryOf(target_) + "." + base + ".part-" + std::to_string(::getpid()) + "-" +
         std::to_string(attempt);
}

int FileSink::CreateNamed() {
  for (int attempt = 0; attempt <= 100; ++attempt) {
    temp_ = TempName(attempt);
    int fd = Files().Create(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool FileSink::NameUnnamed(int fd) {
  // A link where /proc shows the descriptor.
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  for (int attempt = 0; attempt <= 100; ++attempt) {
    temp_ = TempName(attempt);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp_.c_str(), AT_SYMLINK_FOLLOW) == 0)
      return true;
    if (errno != EEXIST) break;
  }
  // Else a copy.
  int named = CreateNamed();
  if (named < 0) return false;
  bool copied = true;
  char block[64 * 1024];
  for (off_t at = 0;;) {
    ssize_t n = ::pread(fd, block, sizeof block, at);
    if (n == 0) break;
    if (n < 0 || ::write(named, block, static_cast<std::size_t>(n)) != n) {
      copied = false;
      break;
    }
    at += n;
  }
  int err = errno;
  if (::close(named) != 0 && copied) {
    copied = false;
    err = errno;
  }
  if (!copied) ::unlink(temp_.c_str());
  errno = err;
  return copied;
}

bool FileSink::Open(Fault* fault) {
  target_ = FollowLinks(path_);
  Describe();
  struct stat existing;
  const bool found = ::stat(target_.c_str(), &existing) == 0;
  // A directory or a socket cannot take the output's place, nor can links
  // that lead round in a loop: the output would replace a link of it.
  const bool loop = !found && errno == ELOOP;
  if (loop || (found && !S_ISREG(existing.st_mode))) {
    fault->code = -1;
    fault->error = kErrAccessDenied;
    fault->reason = loop                        ? std::strerror(ELOOP)
                    : S_ISDIR(existing.st_mode) ? std::strerror(EISDIR)
                                                : "not a regular file";
    fault->place = OpeningPlace(path_, fault->reason);
    return false;
  }
  const std::string dir = DirectoryOf(target_);
  fd_ = Files().Create(dir.empty() ? "." : dir.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
  unnamed_ = fd_ >= 0;
  // A file system without unnamed files: a hidden name from the start.
  if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) fd_ = CreateNamed();
  if (fd_ >= 0) {
    struct stat st;
    const bool exists = ::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    ::fchmod(fd_, exists ? st.st_mode & 07777 : NewFileMode());
    return true;
  }
  int err = errno;
  fault->code = err == EROFS ? kCritWriteProtect : -1;
  fault->error = err == ENOENT || err == ENOTDIR ? kErrPathNotFound : kErrAccessDenied;
  fault->reason = std::strerror(err);
  fault->place = OpeningPlace(path_, fault->reason);
  return false;
}

long FileSink::Write(const char* data, std::size_t size, Fault* fault) {
  ssize_t n = Files().Write(fd_, data, size);
  if (n > 0) return n;
  int err = n == 0 ? EIO : errno;
  if (err == EINTR) return 0;
  *fault = WriteFault(err, true, "");
  fault->place = "writing to the printer file " + path_ + " (" + fault->reason + ")";
  return -1;
}

std::unique_ptr<Job> FileSink::BeginJob(const JobInfo& job) {
  if (job.pass != Pass::kOther) printed_ = true;
  return Sink::BeginJob(job);
}

bool FileSink::EndRun(Fault* fault) {
  if (fd_ < 0) return true;
  const int fd = fd_;
  fd_ = -1;
  if (!printed_) {
    ::close(fd);
    if (!unnamed_) ::unlink(temp_.c_str());
    return true;
  }
  // Named, then in the previous file's place in one step: whoever opens the
  // name sees one whole run or the one before. No sync: the output is made
  // again from the text in a moment, while a sync costs every run its wait
  // for the disk.
  bool named = !unnamed_ || NameUnnamed(fd);
  int err = errno;
  if (::close(fd) != 0 && named) {
    named = false;
    err = errno;
  }
  if (named && ::rename(temp_.c_str(), target_.c_str()) == 0) return true;
  if (named) err = errno;
  ::unlink(temp_.c_str());
  fault->code = -1;
  fault->error = kErrDiskWrite;
  fault->reason = std::strerror(err);
  fault->place = "replacing the printer file " + path_ + " (" + fault->reason + ")";
  return false;
}

void FileSink::Describe() {
  const std::string target = target_.empty() ? FollowLinks(path_) : target_;
  // The directory is real now; the file may not be yet.
  const std::string dir = DirectoryOf(target);
  char* full = ::realpath(dir.empty() ? "." : dir.c_str(), nullptr);
  info_.where = full ? std::string(full) + "/" + target.substr(dir.size()) : target;
  ::free(full);
  // The disk that fails is the one that holds the file replaced.
  info_.device = dosfs::DriveOf(target_.empty() ? path_ : target_);
}

}  // namespace printer
