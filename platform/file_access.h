// Reading a whole file with a size limit, and probing whether a file can be
// created, for callers that test their own results instead of ending the
// program on a failure.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dosfs {

enum ReadLimitedResult {
  kReadOk = 0,
  kReadCannotOpen = 1,  // missing, a directory, unreadable, or a read failed
  kReadTooLarge = 2,    // more than limit bytes; nothing is kept
};
// Reads the whole file named (DOS-style) into bytes, never more than limit + 1
// bytes of it.
ReadLimitedResult ReadFileLimited(std::string_view name, std::size_t limit, std::string* bytes);
// The whole file named, whatever its size; false when it cannot be read
// (bytes are then empty).
bool ReadWholeFile(std::string_view name, std::string* bytes);

// True when a file of that name does not exist and can be created; the probe
// file is removed again. An existing file is never touched.
bool CanCreateFile(std::string_view name);

}  // namespace dosfs
