/*
 * Collects printer output in a temporary file beside the target and renames it over the target at
 * the end of the run, so the previous file stays whole until the new one is complete. Open settles
 * the real target and creates the temporary file, Write fills it, and BeginJob notes whether
 * anything was printed. EndRun then replaces the target or discards the file, and the destructor
 * discards it when EndRun was not reached.
 */
#include "platform/file_sink.h"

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
#include "platform/sink_io.h"

namespace printer {
namespace {

// The slash is kept, so a name can be appended directly: "out/a.pcl" gives "out/", and "a.pcl"
// gives an empty string.
std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The path with every symbolic link along its last part followed, so that
// the link's target is the file replaced and the link stays a link.
std::string FollowLinks(std::string path) {
  // The bound ends the walk when links point at each other in a circle.
  for (int depth = 0; depth < 40; ++depth) {
    char link[4096];
    ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
    if (n <= 0) break;
    std::string next(link, static_cast<std::size_t>(n));
    // A relative link counts from its own directory: "out/a.pcl" linking to "../b.pcl" becomes
    // "out/../b.pcl".
    path = next[0] == '/' ? next : DirectoryOf(path) + next;
  }
  return path;
}

// The mode a new file gets: 0666 less the process's umask.
mode_t NewFileMode() {
  // The mask can only be read by setting it, so it is put back at once.
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

FileSink::~FileSink() {
  if (fd_ < 0) return;
  ::close(fd_);
  ::unlink(temp_.c_str());
}

bool FileSink::Open(Fault* fault) {
  target_ = FollowLinks(path_);
  struct stat existing;
  if (::stat(target_.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
    // A directory or a socket cannot take the output's place.
    fault->code = -1;
    fault->error = kErrAccessDenied;
    fault->reason = S_ISDIR(existing.st_mode) ? std::strerror(EISDIR) : "not a regular file";
    fault->place = "opening the printer " + path_ + " (" + fault->reason + ")";
    return false;
  }
  const std::string dir = DirectoryOf(target_);
  std::size_t slash = target_.rfind('/');
  const std::string base = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  for (int attempt = 0; fd_ < 0; ++attempt) {
    // The same directory keeps the rename within one file system. For "out/a.pcl" and process 77
    // the first name is "out/.a.pcl.part-77-0"; a name already taken moves on to the next number.
    temp_ = dir + "." + base + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    fd_ = Files().Create(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0 && errno == EEXIST && attempt < 100) continue;
    if (fd_ < 0) break;
  }
  if (fd_ >= 0) {
    struct stat st;
    // The rename puts a new file in place of the old one, so the old permissions are copied over
    // here.
    const bool exists = ::stat(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    ::fchmod(fd_, exists ? st.st_mode & 07777 : NewFileMode());
    return true;
  }
  int err = errno;
  fault->code = err == EROFS ? kCritWriteProtect : -1;
  fault->error = err == ENOENT || err == ENOTDIR ? kErrPathNotFound : kErrAccessDenied;
  fault->reason = std::strerror(err);
  fault->place = "opening the printer " + path_ + " (" + fault->reason + ")";
  return false;
}

// Returns the bytes taken, which may be fewer than size, 0 when a signal interrupted the write and
// it should be tried again, or -1 with fault filled in.
long FileSink::Write(const char* data, std::size_t size, Fault* fault) {
  ssize_t n = Files().Write(fd_, data, size);
  if (n > 0) return n;
  int err = n == 0 ? EIO : errno;
  if (err == EINTR) return 0;
  *fault = WriteFault(err, true, "");
  fault->place = "writing to the printer file " + path_ + " (" + fault->reason + ")";
  return -1;
}

void FileSink::BeginJob(const JobInfo& job) {
  // A run with nothing but kOther jobs leaves this unset, and EndRun then keeps the previous file.
  if (job.pass != Pass::kOther) printed_ = true;
}

bool FileSink::EndRun(Fault* fault) {
  if (fd_ < 0) return true;
  const int fd = fd_;
  // Cleared first, so that neither the destructor nor a second EndRun touches the file again.
  fd_ = -1;
  if (!printed_) {
    ::close(fd);
    ::unlink(temp_.c_str());
    return true;
  }
  // On disk before it takes the previous file's place.
  const bool synced = ::fsync(fd) == 0;
  // Saved before close can overwrite it.
  int err = errno;
  ::close(fd);
  if (synced && ::rename(temp_.c_str(), target_.c_str()) == 0) {
    const std::string dir = DirectoryOf(target_);
    // Syncing the directory makes the rename itself last through a crash.
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
      ::fsync(dfd);
      ::close(dfd);
    }
    return true;
  }
  if (synced) err = errno;
  ::unlink(temp_.c_str());
  fault->code = -1;
  fault->error = kErrDiskWrite;
  fault->reason = std::strerror(err);
  fault->place = "replacing the printer file " + path_ + " (" + fault->reason + ")";
  return false;
}

std::string FileSink::Where() const {
  // Before Open the target is not settled yet, so the links are followed here.
  const std::string target = target_.empty() ? FollowLinks(path_) : target_;
  // The directory is real now; the file may not be yet.
  const std::string dir = DirectoryOf(target);
  char* full = ::realpath(dir.empty() ? "." : dir.c_str(), nullptr);
  std::string where = full ? std::string(full) + "/" + target.substr(dir.size()) : target;
  ::free(full);
  return where;
}

std::string FileSink::Device() const { return dosfs::DriveOf(path_); }

}  // namespace printer
