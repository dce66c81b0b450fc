// First cut: drive prefixes and both separators. Case-insensitive matching
// and wildcards follow.
#include "platform/dos_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/exit.h"

namespace dosfs {

bool HostPath(std::string_view name, std::string* path, int* dos_error) {
  std::string out;
  std::string_view rest = name;
  if (rest.size() >= 2 && rest[1] == ':') {
    char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(rest[0])));
    std::string var = std::string("QUIRETTE_DRIVE_") + drive;
    const char* root = std::getenv(var.c_str());
    if (!root && drive == 'C') root = std::getenv("HOME");
    if (!root) {
      *dos_error = kErrPathNotFound;
      return false;
    }
    out = root;
    rest.remove_prefix(2);
    if (!rest.empty() && rest[0] != '\\' && rest[0] != '/') out += '/';
  }
  for (char c : rest) out += c == '\\' ? '/' : c;
  *path = out;
  return true;
}

std::string DriveOf(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':')
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])))) +
           ":";
  return "C:";
}

bool ReadWholeFile(std::string_view name, std::string* bytes) {
  std::string path;
  int err = 0;
  if (!HostPath(name, &path, &err)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool FileExists(std::string_view name) {
  std::string path;
  int err = 0;
  if (!HostPath(name, &path, &err)) return false;
  return ::access(path.c_str(), F_OK) == 0;
}

int WriteFileReplacing(std::string_view name, std::string_view bytes) {
  std::string path;
  int err = 0;
  if (!HostPath(name, &path, &err)) return err;
  std::string tmp = path + ".tmp~";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return kErrAccessDenied;
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n <= 0) {
      ::close(fd);
      ::unlink(tmp.c_str());
      return kErrDiskWrite;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    ::unlink(tmp.c_str());
    return kErrDiskWrite;
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return kErrAccessDenied;
  }
  return 0;
}

bool RemoveFile(std::string_view name) {
  std::string path;
  int err = 0;
  return HostPath(name, &path, &err) && ::unlink(path.c_str()) == 0;
}

bool RenameFile(std::string_view from, std::string_view to) {
  std::string a, b;
  int err = 0;
  return HostPath(from, &a, &err) && HostPath(to, &b, &err) &&
         std::rename(a.c_str(), b.c_str()) == 0;
}

std::string CurrentDirectory() { return std::filesystem::current_path().string(); }

}  // namespace dosfs
