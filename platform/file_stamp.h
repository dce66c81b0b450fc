// What tells one version of an open file from another: the file itself, its
// size, its time of last change and, when asked for, a digest of its bytes
// (a rewrite in place can keep the size and fall within one tick of the
// clock the system stamps files with).
#pragma once

#include <cstdint>

struct FileStamp {
  uint64_t device = 0, inode = 0;
  int64_t size = -1;  // -1: the file could not be looked at
  int64_t modifiedSec = 0, modifiedNsec = 0;
  uint64_t digest = 0;  // 0 when not taken

  // The same version: all fields equal, the digests only where both were taken.
  bool SameVersion(const FileStamp& other) const {
    return size >= 0 && device == other.device && inode == other.inode && size == other.size &&
           modifiedSec == other.modifiedSec && modifiedNsec == other.modifiedNsec &&
           (digest == 0 || other.digest == 0 || digest == other.digest);
  }
};
