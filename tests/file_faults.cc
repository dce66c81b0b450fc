/*
 * Puts one static double in place of the file calls, which fails a set number of calls of a kind
 * or takes a limited number of bytes. The setters change its state and install it, so faults and a
 * room limit can stand together until they are cleared. Calls that meet neither go on to
 * FileCalls.
 */
#include "tests/file_faults.h"

#include <errno.h>

#include <algorithm>

#include "platform/file_calls.h"

namespace {

class FaultyFiles : public FileCalls {
 public:
  struct Fault {
    int err = 0;
    int count = 0;
  };
  Fault faults[3];
  long room = -1;  // bytes the medium still takes; -1 no limit

  // Uses up one pending fault and sets errno, so the caller must return -1 straight away.
  bool Injected(FileCall call) {
    Fault& f = faults[static_cast<int>(call)];
    if (f.count <= 0) return false;
    --f.count;
    errno = f.err;
    return true;
  }
  int Create(const char* path, int flags, mode_t mode) override {
    return Injected(FileCall::kCreate) ? -1 : FileCalls::Create(path, flags, mode);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (Injected(FileCall::kWrite)) return -1;
    if (room == 0) {
      errno = ENOSPC;
      return -1;
    }
    // With room 10, a write of 16 bytes is cut to 10; once those are written room is 0 and the
    // next write gets ENOSPC.
    if (room > 0) size = std::min(size, static_cast<std::size_t>(room));
    ssize_t n = FileCalls::Write(fd, data, size);
    if (n > 0 && room > 0) room -= n;
    return n;
  }
  ssize_t Read(int fd, void* data, std::size_t size, off_t offset) override {
    return Injected(FileCall::kRead) ? -1 : FileCalls::Read(fd, data, size, offset);
  }
};

FaultyFiles& Double() {
  static FaultyFiles files;
  return files;
}

}  // namespace

void FailFileCallsForTest(FileCall call, int err, int count) {
  Double().faults[static_cast<int>(call)] = {err, count};
  UseFileCalls(&Double());
}

void ClearFileFaultsForTest() {
  // Assigning resets the double in place, so its address stays valid.
  Double() = FaultyFiles{};
  UseFileCalls(nullptr);
}

void LimitWriteRoomForTest(long room) {
  Double().room = room;
  UseFileCalls(&Double());
}
