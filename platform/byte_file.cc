#include "platform/byte_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/critical_hook.h"
#include "platform/dos_files.h"
#include "platform/exit.h"
#include "platform/file_calls.h"

namespace {

// A digest of a file's bytes, taken a block at a time: four lanes of 64-bit
// multiply-rotate rounds over eight-byte words (the xxHash round), so that it
// costs little more than reading the bytes. Every block but the last must be
// a multiple of 32 bytes long.
class Digest {
 public:
  void Add(const uint8_t* bytes, std::size_t count) {
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32)
      for (int lane = 0; lane < 4; ++lane)
        lanes_[lane] = Round(lanes_[lane], Word(bytes + i + 8 * lane));
    for (; i + 8 <= count; i += 8) lanes_[0] = Round(lanes_[0], Word(bytes + i));
    for (; i < count; ++i) lanes_[1] = Round(lanes_[1], bytes[i]);
  }
  // Never 0, so that it counts as taken.
  uint64_t Value() const {
    uint64_t h = 0;
    for (uint64_t lane : lanes_) h = Round(h ^ lane, 0x9E3779B97F4A7C15ull);
    h ^= h >> 33;
    return h == 0 ? 1 : h;
  }

 private:
  static constexpr uint64_t kPrime1 = 0x9E3779B185EBCA87ull, kPrime2 = 0xC2B2AE3D27D4EB4Full;
  static uint64_t Round(uint64_t acc, uint64_t word) {
    acc += word * kPrime2;
    acc = (acc << 31) | (acc >> 33);
    return acc * kPrime1;
  }
  static uint64_t Word(const uint8_t* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
  }
  uint64_t lanes_[4] = {kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1};
};

}  // namespace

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
  watch_ = nullptr;
  pos_ = end_ = 0;
  file_offset_ = 0;
}

bool ByteFile::Refill() {
  if (fd_ < 0) return false;
  for (;;) {
    ssize_t n = Files().Read(fd_, buffer_.data(), next_read_, file_offset_);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EIO) {
      // A failed read moves nothing, so a retry reads the same block again.
      if (RaiseCriticalError(DeviceFault(kCritReadFault, dosfs::DriveOf(name_)))) continue;
      RunTimeError(kErrCriticalBase + static_cast<int>(kCritReadFault), "reading " + name_);
    }
    if (n < 0) RunTimeError(kErrDiskRead, "reading " + name_);
    pos_ = 0;
    end_ = static_cast<std::size_t>(n);
    if (watch_ && n > 0) watch_(buffer_.data(), end_, file_offset_);
    file_offset_ += n;
    next_read_ = std::min(next_read_ * 2, buffer_.size());
    return n > 0;
  }
}

void ByteFile::Seek(int64_t offset) {
  if (fd_ < 0) RunTimeError(kErrFileNotOpen, "seeking in a file that is not open");
  // Never served from the buffer: the file may have changed since it was
  // read. The next read is made at the offset (no seek call: reads say where).
  if (offset < 0) RunTimeError(kErrDiskRead, "seeking in " + name_);
  pos_ = end_ = 0;
  file_offset_ = offset;
  next_read_ = kFirstBlockAfterSeek;
}

void ByteFile::Seek(int64_t offset, std::size_t expected) {
  Seek(offset);
  next_read_ = std::clamp<std::size_t>(expected + 1, 1, buffer_.size());
}

FileStamp ByteFile::Stamp(bool digest, const BlockReader& eachBlock) const {
  FileStamp stamp;
  struct stat st;
  if (fd_ < 0 || ::fstat(fd_, &st) != 0) return stamp;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  stamp.modifiedSec = st.st_mtim.tv_sec;
  stamp.modifiedNsec = st.st_mtim.tv_nsec;
  if (!digest && !eachBlock) return stamp;
  Digest hash;
  const int64_t end = ReadBlocks(0, [&](const uint8_t* bytes, std::size_t count) {
    if (digest) hash.Add(bytes, count);
    if (eachBlock) eachBlock(bytes, count);
    return true;
  });
  if (end < 0) stamp.size = -1;
  if (digest) stamp.digest = hash.Value();
  return stamp;
}

int64_t ByteFile::ReadBlocks(int64_t offset, const BlockTaker& eachBlock) const {
  if (fd_ < 0) return -1;
  std::vector<uint8_t> block(kBlock);
  for (off_t at = offset;;) {
    // Whole blocks, however the reads come back, so that a digest's lanes
    // see the same words each time.
    std::size_t filled = 0;
    while (filled < block.size()) {
      ssize_t n = Files().Read(fd_, block.data() + filled, block.size() - filled, at);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return -1;
      if (n == 0) break;
      filled += static_cast<std::size_t>(n);
      at += n;
    }
    if (filled > 0 && !eachBlock(block.data(), filled)) return at;
    if (filled < block.size()) return at;
  }
}
