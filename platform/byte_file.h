// A file of single bytes, read through a buffer, with seek and end test.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_stamp.h"

class ByteFile {
 public:
  ByteFile() = default;
  ~ByteFile() { Close(); }
  ByteFile(const ByteFile&) = delete;
  ByteFile& operator=(const ByteFile&) = delete;

  // Opens a DOS-style name for reading; false when it cannot (no report),
  // with *why, when given, the reason in the system's words.
  bool Open(std::string_view name, std::string* why = nullptr);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();

  // The next byte; -1 past the end. A read failure ends the program with
  // the run-time error report.
  int ReadByte() {
    if (pos_ < end_) return buffer_[pos_++];
    return Refill() ? buffer_[pos_++] : -1;
  }
  bool Eof() {
    if (pos_ < end_) return false;
    return !Refill();
  }
  // The bytes read ahead from the current position on, for taking many at a
  // time (none when the next byte must come from the file); Skip moves past
  // n of them, at most that many.
  const uint8_t* Buffered(std::size_t* count) const {
    *count = end_ - pos_;
    return buffer_.data() + pos_;
  }
  void Skip(std::size_t n) { pos_ += n; }
  int64_t Position() const { return file_offset_ - (end_ - pos_); }
  // Reads on from offset in the file as it is now (nothing read before is
  // used again). With expected, the number of bytes the reader will take
  // there, the first read takes just those, and one more so that the end
  // test after them reads nothing.
  void Seek(int64_t offset);
  void Seek(int64_t offset, std::size_t expected);
  // The open file's stamp; with digest, one over all its bytes, read
  // without moving the read position.
  FileStamp Stamp(bool digest) const { return Stamp(digest, nullptr); }
  // The same, each block of the file handed to eachBlock as it is read: one
  // read serves the digest and whatever else needs every byte.
  using BlockReader = std::function<void(const uint8_t* bytes, std::size_t count)>;
  FileStamp Stamp(bool digest, const BlockReader& eachBlock) const;
  // Hands eachBlock the file's bytes from offset on, in whole blocks, without
  // moving the read position, while it returns true and the file goes on.
  // Returns the offset after the last block handed on; -1 when a read failed.
  using BlockTaker = std::function<bool(const uint8_t* bytes, std::size_t count)>;
  int64_t ReadBlocks(int64_t offset, const BlockTaker& eachBlock) const;
  // Until the file is closed (or another watch is set), watch sees each run
  // of bytes the reads above take from the file, with the offset it starts
  // at: what needs every byte the reader reads gets them without a read of
  // its own. An empty watch ends watching.
  using ReadWatch = std::function<void(const uint8_t* bytes, std::size_t count, int64_t offset)>;
  void WatchReads(ReadWatch watch) { watch_ = std::move(watch); }
  const std::string& Name() const { return name_; }
  // True when the open file is the file at path, by whatever name.
  bool IsFileAt(const std::string& path) const;

 private:
  bool Refill();

  int fd_ = -1;
  std::string name_;
  static constexpr std::size_t kBlock = 64 * 1024;
  // After a seek, blocks start small and grow: the passes seek to every page
  // and read a few kilobytes there.
  static constexpr std::size_t kFirstBlockAfterSeek = 4 * 1024;

  std::vector<uint8_t> buffer_ = std::vector<uint8_t>(kBlock);
  std::size_t pos_ = 0, end_ = 0;
  std::size_t next_read_ = kBlock;
  int64_t file_offset_ = 0;  // offset just past the buffered bytes
  ReadWatch watch_;
};
