/*
 * Routes file creation, writing and reading through a replaceable object: Files() gives the one
 * set by UseFileCalls, or else the default that calls the system.
 */
#include "platform/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/program_state.h"

int FileCalls::Create(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

ssize_t FileCalls::Write(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

ssize_t FileCalls::Read(int fd, void* data, std::size_t size, off_t offset) {
  return ::pread(fd, data, size, offset);
}

namespace {

struct FileCallsState {
  FileCalls system;
  // Borrowed, so the object must outlive its time in place.
  FileCalls* current = nullptr;
};

FileCallsState& State() { return ModuleState<FileCallsState>(); }

}  // namespace

FileCalls& Files() {
  FileCallsState& s = State();
  return s.current ? *s.current : s.system;
}

void UseFileCalls(FileCalls* calls) { State().current = calls; }
