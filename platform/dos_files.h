// Files and names with DOS meaning on a case-sensitive file system: drive
// prefixes, both separators, case-insensitive matching of existing names,
// and 8.3 wildcard rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dosfs {

// The host path for a DOS-style name. "X:" maps to QUIRETTE_DRIVE_X, C: to
// the home directory by default; each existing component is matched
// case-insensitively when the exact name does not exist. False with DOS
// error 3 (path not found) for an unmapped drive.
bool HostPath(std::string_view name, std::string* path, int* dos_error);

// The drive a name lies on, as "C:": its own drive, else the drive whose
// directory holds the file; for a file under no drive's directory, the
// file's directory ("/tmp").
std::string DriveOf(std::string_view name);

// DOS 8.3 wildcard match, case-insensitive: "*" and "?" in the base name and
// the extension separately; "*.*" matches every name.
bool WildcardMatch(std::string_view mask, std::string_view name);

struct DirEntry {
  std::string name;  // the real name on disk
  bool is_dir = false;
  bool hidden = false;
  int64_t size = 0;
};
// Entries of the mask's directory whose names match its last component:
// files and directories, "." and ".." included, hidden entries left out
// (as a DOS search with the directory attribute only).
// 0 found, 3 path not found, 18 no more files (nothing matched).
int FindFiles(std::string_view mask, std::vector<DirEntry>* out);

// A host path opened for reading when it names a regular file; -1 for
// anything else (a FIFO is refused without waiting for a writer, a directory
// or a device like a missing file), with *why, when given, the reason in the
// system's words ("No such file or directory", "is a directory").
int OpenRegularFile(const std::string& path, std::string* why = nullptr);
// Why a DOS-style name has no host path, for a notice: the drive it names
// stands for no directory.
std::string NoHostPathReason(std::string_view name);
bool FileExists(std::string_view name);
bool RemoveFile(std::string_view name);
bool RenameFile(std::string_view from, std::string_view to);
// Writes the whole file beside its target, then puts it in place, so that
// at every instant the name holds a whole version, old or new, and a failure
// leaves the old one. The file keeps its mode and, where the user may, its
// owner and group; a symbolic link keeps pointing at the file, which is the
// one written. With a backup name, the old version is kept under that name
// (a hard link, or a copy where none can be made) before the new one goes in.
// A temporary left beside the file by a save that was killed is removed.
// Returns 0 or a run-time error number, with *why (when given) the reason in
// the system's words.
int WriteFileReplacing(std::string_view name, std::string_view bytes,
                       std::string_view backup = {}, std::string* why = nullptr);

// The current directory as a DOS path ("C:\DOCS" under the home directory).
std::string CurrentDirectory();

}  // namespace dosfs
