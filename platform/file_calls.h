// The system calls that create, write and read the program's files and the
// printer file, as one seam: a test puts a double in place to make them fail
// as a write-protected, failing or full medium would.
#pragma once

#include <sys/types.h>

#include <cstddef>

class FileCalls {
 public:
  virtual ~FileCalls() = default;
  // As open(2) with O_CREAT.
  virtual int Create(const char* path, int flags, mode_t mode);
  // As write(2), and pread(2): a read at an offset, without a seek.
  virtual ssize_t Write(int fd, const void* data, std::size_t size);
  virtual ssize_t Read(int fd, void* data, std::size_t size, off_t offset);
};

// The calls in place: the system's unless a test put others there.
FileCalls& Files();
// Puts calls in place (not owned); nullptr puts the system's back.
void UseFileCalls(FileCalls* calls);
