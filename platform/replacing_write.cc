// WriteFileReplacing: the new version is written whole beside the file and
// renamed into place; the old one is kept as the backup by a hard link (or a
// copy) made before that rename, so the name never names a part of a file.

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/critical_hook.h"
#include "platform/dos_files.h"
#include "platform/exit.h"
#include "platform/file_calls.h"

namespace dosfs {
namespace {

constexpr const char* kTemporaryMark = ".quirette-";

// Runs a call that a write-protected disk, a failing medium or a file-size
// limit refuses, asking the user to retry through the critical error hook.
// Returns the call's result, or -1 with *critical the critical code when the
// user gave up.
template <typename Call>
long WithWriteFaultRetry(Call call, std::string_view name, int* critical) {
  for (;;) {
    long r = call();
    if (r >= 0 || (errno != EROFS && errno != EIO && errno != EFBIG)) return r;
    int err = errno;
    int code = err == EROFS ? kCritWriteProtect : kCritWriteFault;
    if (!RaiseCriticalError(DeviceFault(code, DriveOf(name)))) {
      *critical = code;
      errno = err;
      return -1;
    }
  }
}

struct Place {
  std::string dir;   // with its trailing "/", or empty for the current directory
  std::string base;  // the last name
  std::string Path() const { return dir + base; }
};

Place Split(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The file a path names, through every symbolic link on it (a link to a
// file not yet there names where that file is to be created).
std::string FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char target[PATH_MAX];
    ssize_t n = ::readlink(path.c_str(), target, sizeof target - 1);
    if (n <= 0) return path;
    std::string next(target, static_cast<std::size_t>(n));
    path = next[0] == '/' ? next : Split(path).dir + next;
  }
  return path;
}

// Removes the temporaries of base in dir that a save of a process no longer
// running left behind (killed half way); another running save keeps its own.
void RemoveStaleTemporaries(const Place& place) {
  const std::string prefix = "." + place.base + kTemporaryMark;
  DIR* d = ::opendir(place.dir.empty() ? "." : place.dir.c_str());
  if (!d) return;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    char* end = nullptr;
    long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
    if (pid <= 0 || *end != '-') continue;
    bool gone = ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
    struct stat st;
    std::string path = place.dir + name;
    if (gone && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(d);
}

// Creates a new temporary beside place; its name in *tmp. The fd, or -1 with
// *code a run-time error number.
int CreateTemporary(const Place& place, std::string_view name, std::string* tmp, int* code) {
  int critical = -1;
  for (int attempt = 0;; ++attempt) {
    *tmp = place.dir + "." + place.base + kTemporaryMark + std::to_string(::getpid()) + "-" +
           std::to_string(attempt);
    int fd = static_cast<int>(WithWriteFaultRetry(
        [&]() -> long {
          return Files().Create(tmp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        },
        name, &critical));
    if (fd >= 0) return fd;
    if (critical >= 0) {
      *code = kErrCriticalBase + critical;
    } else if (errno == EEXIST && attempt < 100) {
      continue;
    } else {
      *code = errno == ENOENT || errno == ENOTDIR ? kErrPathNotFound : kErrAccessDenied;
    }
    return -1;
  }
}

// Writes all of bytes to fd. 0 or a run-time error number.
int WriteAll(int fd, std::string_view bytes, std::string_view name) {
  int critical = -1;
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    long n = WithWriteFaultRetry(
        [&]() -> long { return Files().Write(fd, p, left); },
        name, &critical);
    if (n < 0 && critical >= 0) return kErrCriticalBase + critical;
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return kErrDiskWrite;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return 0;
}

// The owner, group and mode of the old version, as far as the user may give
// them (a user who is not root can give a file only a group of their own).
void KeepOwnerAndMode(int fd, const struct stat& old) {
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  ::fchmod(fd, old.st_mode & 07777);
}

// A copy of the file at from in a new temporary beside to. 0 or a run-time
// error number.
int CopyToTemporary(const std::string& from, const Place& to, std::string_view name,
                    const struct stat& old, std::string* tmp) {
  int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return kErrAccessDenied;
  int code = 0;
  int out = CreateTemporary(to, name, tmp, &code);
  if (out < 0) {
    ::close(in);
    return code;
  }
  KeepOwnerAndMode(out, old);
  char block[65536];
  for (;;) {
    ssize_t n = ::read(in, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) code = kErrDiskRead;
    if (n <= 0) break;
    code = WriteAll(out, std::string_view(block, static_cast<std::size_t>(n)), name);
    if (code != 0) break;
  }
  ::close(in);
  if (code == 0 && ::fsync(out) != 0) code = kErrDiskWrite;
  if (::close(out) != 0 && code == 0) code = kErrDiskWrite;
  return code;
}

// Puts the old version at target under the backup name: a hard link where
// the file system gives one, else a copy. The backup replaces an older one
// in one rename. 0 or a run-time error number.
int MakeBackup(const std::string& target, const std::string& backup, std::string_view name,
               const struct stat& old) {
  Place place = Split(backup);
  RemoveStaleTemporaries(place);
  std::string tmp;
  int code = 0;
  for (int attempt = 0;; ++attempt) {
    tmp = place.dir + "." + place.base + kTemporaryMark + std::to_string(::getpid()) + "-" +
          std::to_string(attempt);
    if (::link(target.c_str(), tmp.c_str()) == 0) break;
    if (errno == EEXIST && attempt < 100) continue;
    code = CopyToTemporary(target, place, name, old, &tmp);
    break;
  }
  if (code == 0 && std::rename(tmp.c_str(), backup.c_str()) != 0) code = kErrAccessDenied;
  if (code != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    errno = err;
  }
  return code;
}

void SyncDirectory(const Place& place) {
  int dfd = ::open(place.dir.empty() ? "." : place.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return;
  ::fsync(dfd);
  ::close(dfd);
}

}  // namespace

int WriteFileReplacing(std::string_view name, std::string_view bytes, std::string_view backup,
                       std::string* why) {
  auto fail_with = [why](int code) {
    if (why) *why = std::strerror(errno);
    return code;
  };
  std::string path;
  int err = 0;
  errno = ENOENT;
  if (!HostPath(name, &path, &err)) return fail_with(err);
  if (path.empty() || path.back() == '/') return fail_with(kErrPathNotFound);
  path = FollowLinks(path);
  struct stat old;
  bool exists = ::stat(path.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    errno = S_ISDIR(old.st_mode) ? EISDIR : EINVAL;
    return fail_with(kErrAccessDenied);
  }
  const Place place = Split(path);
  RemoveStaleTemporaries(place);

  std::string tmp;
  int code = 0;
  int fd = CreateTemporary(place, name, &tmp, &code);
  if (fd < 0) return fail_with(code);
  auto fail = [&](int code) {
    int err = errno;
    if (fd >= 0) ::close(fd);
    ::unlink(tmp.c_str());
    errno = err;
    return fail_with(code);
  };
  if (exists) KeepOwnerAndMode(fd, old);
  code = WriteAll(fd, bytes, name);
  if (code != 0) return fail(code);
  if (::fsync(fd) != 0) return fail(kErrDiskWrite);
  int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return fail(kErrDiskWrite);

  if (exists && !backup.empty()) {
    std::string backup_path;
    if (!HostPath(backup, &backup_path, &err)) return fail(err);
    // The backup takes the name as spelled; an older one spelled in another
    // case goes once the new one is there.
    std::size_t cut = backup.find_last_of("\\/:");
    std::string spelled =
        Split(backup_path).dir + std::string(cut == std::string_view::npos ? backup : backup.substr(cut + 1));
    if (spelled != path && backup_path != path) {
      code = MakeBackup(path, spelled, name, old);
      if (code != 0) return fail(code);
      if (backup_path != spelled) ::unlink(backup_path.c_str());
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) return fail(kErrAccessDenied);
  // The new name itself reaches the disk with the directory.
  SyncDirectory(place);
  return 0;
}

}  // namespace dosfs
