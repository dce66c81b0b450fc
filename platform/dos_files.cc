#include "platform/dos_files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/ascii.h"
#include "platform/charset.h"
#include "platform/clock.h"
#include "platform/critical_hook.h"
#include "platform/exit.h"
#include "platform/program_state.h"

namespace dosfs {
namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool HasDrive(std::string_view name) {
  return name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
}

char DriveLetter(char c) { return UpperAscii(c); }

// The host directory a drive letter stands for; empty when it has none.
std::string DriveRoot(char letter) {
  std::string var = std::string("QUIRETTE_DRIVE_") + letter;
  const char* root = std::getenv(var.c_str());
  if ((!root || !*root) && letter == 'C') root = std::getenv("HOME");
  if (!root || !*root) return {};
  std::string r = root;
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  return r;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The names in the directory listed last, kept while it stands as it was:
// a start looks for several names in the working directory, and a
// directory of thousands of files costs a listing each time.
constexpr std::size_t kMostNamesKept = 20000;
struct KeptListing {
  dev_t device = 0;
  ino_t inode = 0;
  timespec changed{};
  bool kept = false;
  std::vector<std::string> names;
};

// Whether a directory last changed at changed stands as listed for as long
// as its change time stays: any change since moves that time, unless it came
// within the clock's coarse tick of the listing, so a directory changed just
// now is listed again at every look.
bool SettledSince(const timespec& changed) {
  const LocalTime now = Now();
  tm parts{};
  parts.tm_year = now.year - 1900, parts.tm_mon = now.month - 1, parts.tm_mday = now.day;
  parts.tm_hour = now.hour, parts.tm_min = now.minute, parts.tm_sec = now.second;
  parts.tm_isdst = -1;
  return changed.tv_sec < std::mktime(&parts) - 2;
}

const std::vector<std::string>* Listing(const std::string& dir) {
  KeptListing& listing = ModuleState<KeptListing>();
  const char* const path = dir.empty() ? "." : dir.c_str();
  struct stat st;
  if (::stat(path, &st) != 0) return nullptr;
  if (listing.kept && listing.device == st.st_dev && listing.inode == st.st_ino &&
      listing.changed.tv_sec == st.st_ctim.tv_sec && listing.changed.tv_nsec == st.st_ctim.tv_nsec)
    return &listing.names;
  DIR* d = ::opendir(path);
  if (!d) return nullptr;
  listing.names.clear();
  while (dirent* e = ::readdir(d)) listing.names.emplace_back(e->d_name);
  ::closedir(d);
  listing.device = st.st_dev, listing.inode = st.st_ino, listing.changed = st.st_ctim;
  // A listing of a huge directory is not worth its memory.
  listing.kept = SettledSince(st.st_ctim) && listing.names.size() <= kMostNamesKept;
  return &listing.names;
}

// A listing not kept goes with the look it served.
void DoneWithListing() {
  KeptListing& listing = ModuleState<KeptListing>();
  if (!listing.kept) std::vector<std::string>().swap(listing.names);
}

// The entry of dir whose name equals name but for the case of its letters
// (charset::SameIgnoringCase); empty when there is none. Of several, the first in byte order,
// so that the choice does not depend on the directory's order.
std::string CaseInsensitiveMatch(const std::string& dir, const std::string& name) {
  const std::vector<std::string>* names = Listing(dir);
  if (!names) return {};
  std::string best;
  // Two ASCII first bytes that differ but for case tell most entries apart
  // at once.
  const char first = UpperAscii(name.empty() ? '\0' : name[0]);
  const bool asciiFirst = static_cast<unsigned char>(first) < 0x80;
  for (const std::string& entry : *names) {
    const char entryFirst = UpperAscii(entry.empty() ? '\0' : entry[0]);
    if (asciiFirst && static_cast<unsigned char>(entryFirst) < 0x80 && entryFirst != first)
      continue;
    if (!charset::SameIgnoringCase(entry, name)) continue;
    if (best.empty() || best > entry) best = entry;
  }
  DoneWithListing();
  return best;
}

std::string JoinPath(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

// The drive whose directory holds the real path most closely, with the
// length of that directory's real path; 0 when no drive holds it.
char DriveHolding(const std::string& path, std::size_t* rootLength) {
  char best = 0;
  std::size_t best_len = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    std::string root = DriveRoot(letter);
    if (root.empty()) continue;
    char real[PATH_MAX];
    if (::realpath(root.c_str(), real)) root = real;
    if (root == "/") root.clear();
    bool inside =
        path == root || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                         path[root.size()] == '/');
    if (inside && (best == 0 || root.size() > best_len)) {
      best = letter;
      best_len = root.size();
    }
  }
  *rootLength = best_len;
  return best;
}

}  // namespace

bool HostPath(std::string_view name, std::string* path, int* dos_error) {
  std::string out;
  std::string_view rest = name;
  if (HasDrive(rest)) {
    out = DriveRoot(DriveLetter(rest[0]));
    if (out.empty()) {
      *dos_error = kErrPathNotFound;
      return false;
    }
    rest.remove_prefix(2);
  } else if (!rest.empty() && IsSeparator(rest[0])) {
    out = "/";
  }
  const bool trailing = !rest.empty() && IsSeparator(rest.back());
  std::size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && IsSeparator(rest[i])) ++i;
    std::size_t end = i;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    if (end == i) break;
    std::string part(rest.substr(i, end - i));
    i = end;
    std::string exact = JoinPath(out, part);
    if (part != "." && part != ".." && !Exists(exact)) {
      std::string real = CaseInsensitiveMatch(out, part);
      if (!real.empty()) part = real;
    }
    out = JoinPath(out, part);
  }
  if (trailing && !out.empty() && out.back() != '/') out += '/';
  *path = out;
  return true;
}

std::string DriveOf(std::string_view name) {
  if (HasDrive(name)) return std::string(1, DriveLetter(name[0])) + ":";
  std::string path;
  int ignored = 0;
  HostPath(name, &path, &ignored);  // a name without a drive always has one
  std::filesystem::path file(path);
  if (file.is_relative()) {
    char cwd[PATH_MAX];
    file = std::filesystem::path(::getcwd(cwd, sizeof cwd) ? cwd : ".") / file;
  }
  std::string dir = file.lexically_normal().parent_path().string();
  char real[PATH_MAX];
  if (::realpath(dir.c_str(), real)) dir = real;
  std::size_t rootLength = 0;
  const char drive = DriveHolding(dir, &rootLength);
  if (drive != 0) return std::string(1, drive) + ":";
  return dir;
}

int OpenRegularFile(const std::string& path, std::string* why) {
  // Without O_NONBLOCK the open of a FIFO waits for a writer, for ever.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (why) *why = std::strerror(errno);
    return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (why) *why = S_ISDIR(st.st_mode) ? "is a directory" : "is not a regular file";
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

std::string NoHostPathReason(std::string_view name) {
  if (!HasDrive(name)) return std::strerror(ENOENT);
  const char letter = DriveLetter(name[0]);
  return std::string("drive ") + letter + ": stands for no directory (set QUIRETTE_DRIVE_" +
         letter + ")";
}

bool FileExists(std::string_view name) {
  std::string path;
  int err = 0;
  if (!HostPath(name, &path, &err)) return false;
  return ::access(path.c_str(), F_OK) == 0;
}

bool RemoveFile(std::string_view name) {
  std::string path;
  int err = 0;
  return HostPath(name, &path, &err) && ::unlink(path.c_str()) == 0;
}

bool RenameFile(std::string_view from, std::string_view to) {
  std::string a, b;
  int err = 0;
  if (!HostPath(from, &a, &err) || !HostPath(to, &b, &err)) return false;
  if (!Exists(a)) return false;
  if (a == b) return true;  // the same file, perhaps named in another case
  // As on DOS, a rename never replaces another file.
  if (Exists(b)) return false;
  return std::rename(a.c_str(), b.c_str()) == 0;
}

std::string CurrentDirectory() {
  char buf[PATH_MAX];
  if (!::getcwd(buf, sizeof buf)) return ".";
  std::string cwd = buf;
  std::size_t rootLength = 0;
  const char best = DriveHolding(cwd, &rootLength);
  if (best == 0) return cwd;
  std::string rest = cwd.substr(rootLength);
  for (char& c : rest)
    if (c == '/') c = '\\';
  if (rest.empty()) rest = "\\";
  return std::string(1, best) + ":" + rest;
}

}  // namespace dosfs
