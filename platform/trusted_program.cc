#include "platform/trusted_program.h"

#include <grp.h>
#include <limits.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

bool OwnedByUsOrRoot(const struct stat& st) { return st.st_uid == 0 || st.st_uid == ::geteuid(); }

// A group no one is in but the owner: no member other than the owner, and
// no other user's own group. Debian gives every user such a group and a
// umask that leaves their directories group-writable, which lets no one
// else write there.
bool GroupOfOwnerAlone(gid_t gid, uid_t owner) {
  const struct passwd* pw = ::getpwuid(owner);
  const std::string name = pw ? pw->pw_name : "";
  const struct group* gr = ::getgrgid(gid);
  if (!gr) return false;
  for (char** member = gr->gr_mem; *member; ++member)
    if (name != *member) return false;
  bool alone = true;
  ::setpwent();
  while (const struct passwd* user = ::getpwent())
    if (user->pw_gid == gid && user->pw_uid != owner) alone = false;
  ::endpwent();
  return alone;
}

bool OthersMayWrite(const struct stat& st) {
  if (S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) return false;
  if (st.st_mode & S_IWOTH) return true;
  return (st.st_mode & S_IWGRP) && !GroupOfOwnerAlone(st.st_gid, st.st_uid);
}

// Why the file or directory at path may have been put there by someone
// else; empty when it cannot.
std::string Untrusted(const std::string& path, const struct stat& st) {
  if (!OwnedByUsOrRoot(st)) return path + " belongs to another user";
  if (OthersMayWrite(st)) return path + " can be written by other users";
  return {};
}

}  // namespace

bool TrustedProgram(const std::string& path, std::string* real, std::string* why) {
  char resolved[PATH_MAX];
  if (!::realpath(path.c_str(), resolved)) {
    *why = path + ": " + std::strerror(errno);
    return false;
  }
  *real = resolved;
  struct stat st;
  if (::stat(resolved, &st) != 0) {
    *why = *real + ": " + std::strerror(errno);
    return false;
  }
  if (!S_ISREG(st.st_mode)) {
    *why = *real + " is not a program file";
    return false;
  }
  *why = Untrusted(*real, st);
  // Every directory from the file's own up to the root.
  std::string dir = *real;
  while (why->empty() && dir.size() > 1) {
    dir.erase(dir.rfind('/'));
    if (dir.empty()) dir = "/";
    if (::stat(dir.c_str(), &st) != 0) {
      *why = dir + ": " + std::strerror(errno);
    } else {
      *why = Untrusted(dir, st);
    }
  }
  return why->empty();
}

std::string OwnDirectory() {
  char exe[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return {};
  std::string path(exe, static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/') + 1);
}
