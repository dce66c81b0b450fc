// Shared by the file picker and soft-font targets: a directory whose
// entries come from the input, made afresh for every run, a mask that names
// it in one of the ways a user may (relative, absolute, through a drive,
// in another case, or a directory that does not exist), keys with the list
// keys made likely, and an independent view of what the listing must hold.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/dos_files.h"
#include "platform/keys.h"

namespace fuzzdir {

namespace fs = std::filesystem;

// Created once per process: ROOT/Fonts is the working directory and the
// listed one; drive F: is ROOT/Fonts, drive G: is ROOT.
inline const fs::path& Root() {
  static const fs::path root = [] {
    fs::path r = fs::temp_directory_path() / ("quirette-fuzz-" + std::to_string(::getpid()));
    fs::remove_all(r);
    fs::create_directories(r / "Fonts");
    fs::current_path(r / "Fonts");
    ::setenv("QUIRETTE_DRIVE_F", (r / "Fonts").c_str(), 1);
    ::setenv("QUIRETTE_DRIVE_G", r.c_str(), 1);
    ::unsetenv("QUIRETTE_DRIVE_Q");
    std::atexit([] {
      std::error_code ec;
      fs::current_path(fs::temp_directory_path(), ec);
      fs::remove_all(fs::temp_directory_path() / ("quirette-fuzz-" + std::to_string(::getpid())),
                     ec);
    });
    return r;
  }();
  return root;
}
inline fs::path Listed() { return Root() / "Fonts"; }

// Name characters: mixed case, digits, dots and the odd ones a Linux name
// may hold and a DOS one never does (separators, a colon, wildcards,
// control and high bytes).
inline char NameChar(uint8_t b) {
  static const char kChars[] = "ABCDEFLNORSTXZabcdeflnorstxz0129._-~ $!#\\:*?\x01\xe9\x7f";
  return kChars[b % (sizeof kChars - 1)];
}
inline char PatternChar(uint8_t b) {
  static const char kChars[] = "*?*?.ABCDEFLNORSTXZabcflnrstxz019._-~ $\xe9";
  return kChars[b % (sizeof kChars - 1)];
}

inline std::string MakeName(FuzzInput& in) {
  uint8_t l = in.Byte();
  std::size_t len = l < 200 ? l % 16 + 1 : l;  // mostly short, some up to 255
  std::string name;
  for (std::size_t i = 0; i < len; ++i) name += NameChar(in.Byte());
  return name;
}

// The bytes of the file made as entry i: a mark of its own first, so every
// file differs, then input bytes, or sizes about the 32767-byte block.
inline std::string MakeContent(FuzzInput& in, int i) {
  uint8_t s = in.Byte();
  std::string bytes = std::to_string(i) + ":";
  if (s >= 250) {
    static const std::size_t kSizes[] = {32766, 32767, 32768, 65534, 65535, 70000};
    bytes.resize(kSizes[s - 250], static_cast<char>(s));
  } else {
    bytes += in.Bytes(s % 24);
  }
  return bytes;
}

struct Directory {
  std::vector<std::string> subdirs;  // made as directories
};

// Empties the listed directory and fills it from the input: a count of
// entries (files or directories with names from the input), and now and
// then a few hundred made-up names, to pass the list's 200 and the
// screen's 92.
inline Directory Fill(FuzzInput& in) {
  const fs::path dir = Listed();
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
  Directory made;
  int count = in.Byte() % 24;
  for (int i = 0; i < count; ++i) {
    uint8_t kind = in.Byte();
    std::string name = MakeName(in);
    fs::path p = dir / name;
    if (kind % 5 == 0) {
      if (::mkdir(p.c_str(), 0755) == 0) {
        made.subdirs.push_back(name);
        if (kind & 0x80) std::ofstream(p / "In.r1l", std::ios::binary) << "in";
      }
    } else {
      std::ofstream(p, std::ios::binary) << MakeContent(in, i);
    }
  }
  uint8_t bulk = in.Byte();
  int many = bulk >= 240 ? (bulk - 239) * 16 : 0;  // 16 to 256
  for (int i = 0; i < many; ++i) {
    std::string name = (i % 3 ? "font" : "FONT") + std::to_string(i) + (i % 2 ? ".r1l" : ".SFP");
    std::ofstream(dir / name, std::ios::binary) << i;
  }
  return made;
}

// A mask for the listed directory (or a subdirectory, or none), with the
// directory part the chosen name must begin with and the host directory
// it stands for (empty when the mask's directory does not exist).
struct Mask {
  std::string mask;
  std::string prefix;
  std::string pattern;
  fs::path host;
};

inline Mask MakeMask(FuzzInput& in, const Directory& made) {
  uint8_t kind = in.Byte();
  std::string pattern;
  std::size_t len = in.Byte() % 14;
  for (std::size_t i = 0; i < len; ++i) pattern += PatternChar(in.Byte());
  Mask m;
  m.host = Listed();
  switch (kind % 10) {
    case 0: m.prefix = ""; break;
    case 1: m.prefix = ".\\"; break;
    case 2: m.prefix = "./"; break;
    case 3: m.prefix = "..\\FONTS\\"; break;
    case 4: m.prefix = Listed().string() + "/"; break;
    case 5: m.prefix = "F:"; break;
    case 6: m.prefix = "f:/"; break;
    case 7: m.prefix = "G:\\fonts\\"; break;
    case 8: {
      // A subdirectory by its exact name, when one can be named at all.
      auto sub = std::find_if(made.subdirs.begin(), made.subdirs.end(), [](const std::string& s) {
        return s.find_first_of("\\:*?") == std::string::npos && s != "." && s != "..";
      });
      if (sub != made.subdirs.end()) {
        m.prefix = "F:\\" + *sub + "\\";
        m.host = Listed() / *sub;
      } else {
        m.prefix = "F:\\NOSUCH\\";
        m.host.clear();
      }
      break;
    }
    default:
      m.prefix = "Q:\\";  // a drive that is not mapped
      m.host.clear();
  }
  m.pattern = pattern;
  m.mask = m.prefix + pattern;
  return m;
}

// Keys: each byte's low bits pick a list key (arrows, space, Enter, Esc),
// or take the next byte as it is (0 and the byte after it: an extended key).
inline void LoadListKeys(FuzzConsole& keys, FuzzInput& in, std::size_t max_keys = 2048) {
  for (std::size_t n = 0; n < max_keys && !in.Done(); ++n) {
    uint8_t b = in.Byte();
    switch (b % 10) {
      case 0: keys.PressExtended(ScanUp); break;
      case 1: keys.PressExtended(ScanDown); break;
      case 2: keys.PressExtended(ScanLeft); break;
      case 3: keys.PressExtended(ScanRight); break;
      case 4: keys.Press(' '); break;
      case 5: keys.Press(b & 0x80 ? KeyEnter : ' '); break;
      case 6: keys.Press(b & 0x80 ? KeyEsc : 'y'); break;
      default: {
        uint8_t k = in.Byte();
        if (k == 0)
          keys.PressExtended(in.Byte());
        else
          keys.Press(k);
      }
    }
  }
}

inline bool Hidden(const std::string& name) {
  return !name.empty() && name[0] == '.' && name != "." && name != "..";
}

// Whether prefix + name is a DOS-style name for the entry: no backslash in
// the name, and no "X:" at its start when nothing stands before it.
inline bool Nameable(const std::string& prefix, const std::string& name) {
  if (name.find('\\') != std::string::npos) return false;
  bool drive = name.size() >= 2 && name[1] == ':' &&
               ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
  return !(prefix.empty() && drive);
}

// The entries of the host directory a search with the pattern must find,
// in the search's order ("." and ".." first, then by name regardless of
// case), at most 200.
inline std::vector<std::string> Expected(const Mask& m) {
  std::vector<std::string> names;
  if (m.host.empty() || m.pattern.empty()) return names;
  std::error_code ec;
  names = {".", ".."};
  for (const fs::directory_entry& e : fs::directory_iterator(m.host, ec))
    names.push_back(e.path().filename().string());
  std::erase_if(names, [&](const std::string& n) {
    return Hidden(n) || !dosfs::WildcardMatch(m.pattern, n) || !Nameable(m.prefix, n);
  });
  auto upper = [](std::string s) {
    for (char& c : s)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
  };
  std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
    bool ad = a == "." || a == "..", bd = b == "." || b == "..";
    if (ad != bd) return ad;
    if (upper(a) != upper(b)) return upper(a) < upper(b);
    return a < b;
  });
  if (names.size() > 200) names.resize(200);
  return names;
}

}  // namespace fuzzdir
