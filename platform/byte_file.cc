#include "platform/byte_file.h"

#include <sys/stat.h>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/critical_hook.h"
#include "platform/dos_files.h"
#include "platform/exit.h"
#include "platform/file_calls.h"

bool ByteFile::IsFileAt(const std::string& path) const {
  struct stat open_file, named;
  if (fd_ < 0 || ::fstat(fd_, &open_file) != 0 || ::stat(path.c_str(), &named) != 0) return false;
  return open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

bool ByteFile::Open(std::string_view name, std::string* why) {
  Close();
  std::string path;
  int err = 0;
  if (!dosfs::HostPath(name, &path, &err)) {
    if (why) *why = dosfs::NoHostPathReason(name);
    return false;
  }
  // A directory would open and then fail the first read; a FIFO or a
  // device cannot seek to a page.
  int fd = dosfs::OpenRegularFile(path, why);
  if (fd < 0) return false;
  fd_ = fd;
  name_ = std::string(name);
  pos_ = end_ = 0;
  file_offset_ = 0;
  next_read_ = kBlock;
  return true;
}

void ByteFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  pos_ = end_ = 0;
  file_offset_ = 0;
}

bool ByteFile::Refill() {
  if (fd_ < 0) return false;
  for (;;) {
    ssize_t n = Files().Read(fd_, buffer_.data(), next_read_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EIO) {
      // A failed read moves nothing, so a retry reads the same block again.
      if (RaiseCriticalError(kCritReadFault, dosfs::DriveOf(name_))) continue;
      RunTimeError(kErrCriticalBase + static_cast<int>(kCritReadFault), "reading " + name_);
    }
    if (n < 0) RunTimeError(kErrDiskRead, "reading " + name_);
    pos_ = 0;
    end_ = static_cast<std::size_t>(n);
    file_offset_ += n;
    next_read_ = std::min(next_read_ * 2, buffer_.size());
    return n > 0;
  }
}

void ByteFile::Seek(int64_t offset) {
  if (fd_ < 0) RunTimeError(kErrFileNotOpen, "seeking in a file that is not open");
  // Never served from the buffer: the file may have changed since it was read.
  if (::lseek(fd_, offset, SEEK_SET) < 0) RunTimeError(kErrDiskRead, "seeking in " + name_);
  pos_ = end_ = 0;
  file_offset_ = offset;
  next_read_ = kFirstBlockAfterSeek;
}

FileStamp ByteFile::Stamp(bool digest) const {
  FileStamp stamp;
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return stamp;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  stamp.modifiedSec = st.st_mtim.tv_sec;
  stamp.modifiedNsec = st.st_mtim.tv_nsec;
  if (!digest) return stamp;
  // FNV-1a over the bytes, never 0 so that it counts as taken.
  uint64_t hash = 14695981039346656037ull;
  std::vector<uint8_t> block(kBlock);
  for (off_t at = 0;;) {
    ssize_t n = ::pread(fd_, block.data(), block.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      stamp.size = -1;
      return stamp;
    }
    if (n == 0) break;
    for (ssize_t i = 0; i < n; ++i) hash = (hash ^ block[static_cast<std::size_t>(i)]) * 1099511628211ull;
    at += n;
  }
  stamp.digest = hash == 0 ? 1 : hash;
  return stamp;
}
