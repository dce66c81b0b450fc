// Directory search with DOS wildcards on a file system whose names may be
// longer than 8.3 and are stored in either case.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/ascii.h"
#include "platform/charset.h"
#include "platform/dos_files.h"
#include "platform/exit.h"

namespace dosfs {
namespace {

// Base name and extension: the extension follows the last dot. "." and ".."
// are all base, as DOS lists them.
void SplitName(std::string_view name, std::string_view* base, std::string_view* ext) {
  std::size_t dot = name.rfind('.');
  if (name == "." || name == ".." || dot == std::string_view::npos) {
    *base = name;
    *ext = {};
    return;
  }
  *base = name.substr(0, dot);
  *ext = name.substr(dot + 1);
}

// The characters of a name: a valid UTF-8 name's characters, else its bytes.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> out;
  const bool utf8 = charset::IsUtf8Text(text);
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    char32_t ch;
    std::size_t n = utf8 ? charset::DecodeUtf8(bytes + i, text.size() - i, &ch) : 1;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

bool SameCharacter(std::string_view a, std::string_view b) {
  return charset::SameIgnoringCase(a, b);
}

// One part of an 8.3 match, widened to any length. DOS pads both sides with
// blanks: "?" also matches a blank, "*" turns the rest of the part into "?",
// and a name character facing the mask's blank padding fails.
// A "?" stands for one character, which in a UTF-8 name may be several bytes.
bool PartMatches(std::string_view mask_text, std::string_view part_text) {
  const std::vector<std::string_view> mask = Characters(mask_text);
  const std::vector<std::string_view> part = Characters(part_text);
  for (std::size_t i = 0; i < mask.size(); ++i) {
    if (mask[i] == "*") return true;
    if (mask[i] == "?") continue;
    if (i >= part.size() || !SameCharacter(mask[i], part[i])) return false;
  }
  return part.size() <= mask.size();
}

std::string UpperCopy(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = UpperAscii(c);
  return out;
}

constexpr int kNoMoreFiles = 18;

bool IsDotEntry(std::string_view name) { return name == "." || name == ".."; }

// Whether the mask's directory part followed by the name leads back to the
// entry. A DOS name never holds a backslash, but a Linux one may, and then
// it would read as a directory; "c:x" alone would read as a drive. Such an
// entry is not listed: whoever chose it would open another file or none.
bool NameableFrom(std::string_view dir, std::string_view name) {
  if (name.find('\\') != std::string_view::npos) return false;
  bool looks_like_drive = name.size() >= 2 && name[1] == ':' &&
                          ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  return !(dir.empty() && looks_like_drive);
}

}  // namespace

bool WildcardMatch(std::string_view mask, std::string_view name) {
  std::string_view mask_base, mask_ext, base, ext;
  SplitName(mask, &mask_base, &mask_ext);
  SplitName(name, &base, &ext);
  return PartMatches(mask_base, base) && PartMatches(mask_ext, ext);
}

// Searches like DOS find-first/find-next with the directory attribute:
// normal files and directories (with "." and ".." where the mask matches
// them), never hidden entries, so DirEntry::hidden is false in every result.
// The entries come "." and ".." first, then by name regardless of case, so a
// listing is the same on every run.
int FindFiles(std::string_view mask, std::vector<DirEntry>* out) {
  out->clear();
  std::size_t cut = mask.find_last_of("\\/");
  std::string_view dir, pattern;
  if (cut != std::string_view::npos) {
    dir = mask.substr(0, cut + 1);
    pattern = mask.substr(cut + 1);
  } else if (mask.size() >= 2 && mask[1] == ':') {
    dir = mask.substr(0, 2);  // "C:*.TXT": the drive's directory
    pattern = mask.substr(2);
  } else {
    pattern = mask;
  }

  std::string path = ".";
  if (!dir.empty()) {
    int err = 0;
    if (!HostPath(dir, &path, &err)) return kErrPathNotFound;
  }
  std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(path.c_str()), ::closedir);
  if (!d) return kErrPathNotFound;
  if (path.back() != '/') path += '/';

  while (const dirent* e = ::readdir(d.get())) {
    std::string_view name = e->d_name;
    if (name.empty() || (name[0] == '.' && !IsDotEntry(name))) continue;
    if (pattern.empty() || !WildcardMatch(pattern, name)) continue;
    if (!NameableFrom(dir, name)) continue;
    DirEntry entry;
    entry.name = std::string(name);
    struct stat st;
    if (::stat((path + entry.name).c_str(), &st) == 0) {
      entry.is_dir = S_ISDIR(st.st_mode);
      entry.size = entry.is_dir ? 0 : static_cast<int64_t>(st.st_size);
    }
    out->push_back(std::move(entry));
  }
  if (out->empty()) return kNoMoreFiles;

  std::sort(out->begin(), out->end(), [](const DirEntry& a, const DirEntry& b) {
    bool a_dot = IsDotEntry(a.name), b_dot = IsDotEntry(b.name);
    if (a_dot != b_dot) return a_dot;
    std::string ua = UpperCopy(a.name), ub = UpperCopy(b.name);
    if (ua != ub) return ua < ub;
    return a.name < b.name;
  });
  return 0;
}

}  // namespace dosfs
