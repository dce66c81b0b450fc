#include "editor/editor_kit.h"

#include <algorithm>
#include <new>

#include "platform/ascii.h"
#include "platform/charset.h"
#include "platform/console.h"
#include "platform/critical_hook.h"
#include "platform/dos_files.h"
#include "platform/exit.h"
#include "platform/file_access.h"

namespace {

// Ends a text only as the last byte of its file, as every save writes it.
constexpr uint8_t kCtrlZ = 26;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// The name with the drive and current directory added where missing.
std::string FullPath(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':') {
    if (name.size() > 2 && IsSeparator(name[2])) return std::string(name);
    return std::string(name.substr(0, 2)) + "\\" + std::string(name.substr(2));
  }
  // On this system a leading separator is already the root of everything.
  if (!name.empty() && IsSeparator(name[0])) return std::string(name);
  std::string dir = dosfs::CurrentDirectory();
  if (!dir.empty() && !IsSeparator(dir.back()))
    dir += dir.find('\\') != std::string::npos || (dir.size() >= 2 && dir[1] == ':') ? '\\' : '/';
  return dir + std::string(name);
}

// Longer paths keep their end, where the file's own name is.
std::string ShownPath(std::string full) {
  constexpr std::size_t kMax = Text<71>::kCapacity;
  if (full.size() <= kMax) return full;
  return "..." + full.substr(full.size() - (kMax - 3));
}

std::string DetectLineEnd(std::string_view text) {
  std::size_t i = text.find_first_of("\r\n");
  if (i == std::string_view::npos) return "\r\n";  // no line end: as a DOS text would have
  if (text[i] == '\n') return "\n";
  return i + 1 < text.size() && text[i + 1] == '\n' ? "\r\n" : "\r";
}

// CR LF, a lone CR and a lone LF each end one line; *ends gets each end.
std::vector<std::string> SplitLines(std::string_view text, std::vector<std::string>* ends) {
  std::vector<std::string> lines(1);
  ends->clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      const bool crlf = c == '\r' && i + 1 < text.size() && text[i + 1] == '\n';
      ends->emplace_back(crlf ? "\r\n" : std::string(1, c));
      if (crlf) ++i;
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  return lines;
}

// A new text is written in the system's encoding.
void SetEmptyText(EditorState& state) {
  state.lines.assign(1, std::string());
  state.lineEnds.clear();
  state.textBytes = 0;
  state.lineEnd = "\r\n";
  state.utf8 = true;
  state.byteOrderMark.clear();
}

int MapWriteError(int err) {
  const int writeFault = static_cast<int>(kErrCriticalBase) + kCritWriteFault;
  return err == kErrDiskWrite || err == writeFault ? kSaveWriteFailed : kSaveCannotCreate;
}

}  // namespace

uint8_t EditorColour(int n) {
  static constexpr uint8_t kColours[] = {0x17, 0x0E, 0x20, 0x47};
  return n >= 1 && n <= 4 ? kColours[n - 1] : kColours[0];
}

void ScreenWrite(int col, int row, std::string_view text) {
  uint8_t attr = EditorColour(1);
  Screen& screen = console::screen();
  for (std::size_t i = 0; i < text.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(text[i]);
    if (c == 255) {
      if (i + 1 < text.size()) attr = EditorColour(static_cast<uint8_t>(text[++i]));
      continue;
    }
    screen.WriteAt(col++, row, std::string_view(&text[i], 1), attr);
  }
}

std::string BackupName(std::string_view name) {
  std::size_t base = 0;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (IsSeparator(name[i]) || name[i] == ':') base = i + 1;
  std::size_t dot = name.rfind('.');
  // A dot that starts the last name (".profile") is not an extension.
  if (dot == std::string_view::npos || dot <= base) return std::string(name) + ".BAK";
  return std::string(name.substr(0, dot)) + ".BAK";
}

namespace {

// The name with its last part as it stands on disk: a form upper-cases what
// it passes, and saving report.txt as REPORT.TXT would rename the user's file.
std::string NameAsOnDisk(std::string_view name) {
  std::string host;
  int dosError = 0;
  if (!dosfs::HostPath(name, &host, &dosError)) return std::string(name);
  std::size_t base = 0;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (IsSeparator(name[i]) || name[i] == ':') base = i + 1;
  std::size_t hostBase = host.rfind('/');
  hostBase = hostBase == std::string::npos ? 0 : hostBase + 1;
  if (base == name.size() || hostBase == host.size()) return std::string(name);
  return std::string(name.substr(0, base)) + host.substr(hostBase);
}

}  // namespace

int EditorStart(EditorState& state, uint16_t bufferSize, int left, int top, int right, int bottom,
                bool /*retraceSync: the screen model needs none*/, uint16_t options,
                std::string_view /*defaultExtension*/, std::span<const uint8_t> exitKeyTable,
                EditorStatusHookFn hook) {
  state = EditorState{};
  if (bufferSize <= kEditorBufferReserve) return 2;
  state.capacity = bufferSize - kEditorBufferReserve;
  try {
    state.lines.reserve(256);
  } catch (const std::bad_alloc&) {
    return 1;
  }
  state.left = static_cast<uint8_t>(std::clamp(left, 1, 80) - 1);
  state.top = static_cast<uint8_t>(std::clamp(top, 1, 25) - 1);
  state.right = static_cast<uint8_t>(std::clamp(right, left, 80) - 1);
  state.bottom = static_cast<uint8_t>(std::clamp(bottom, top, 25) - 1);
  state.insertMode = (options & kEditorInsertMode) != 0;
  state.autoIndent = (options & kEditorAutoIndent) != 0;
  state.hook = hook;
  for (std::size_t i = 0; i < exitKeyTable.size() && exitKeyTable[i] != 0;) {
    std::size_t n = exitKeyTable[i++];
    std::size_t end = std::min(exitKeyTable.size(), i + n);
    std::vector<EditorKey> seq;
    while (i < end) {
      uint8_t b = exitKeyTable[i++];
      if (b == 0 && i < end)
        seq.push_back({true, exitKeyTable[i++]});
      else
        seq.push_back({false, b});
    }
    state.exitKeys.push_back(std::move(seq));
  }
  state.started = true;
  return 0;
}

int EditorLoad(EditorState& state, std::string_view name) {
  state.fileName = std::string(name);
  state.path = ShownPath(charset::NameToCells(UpperAscii(FullPath(name))));
  SetEmptyText(state);
  EditorRewind(state);
  std::string bytes;
  // The Ctrl-Z that every save ends with takes no room of the text, so a
  // text that fills the buffer loads back after it was saved.
  switch (dosfs::ReadFileLimited(name, state.capacity + 1, &bytes)) {
    case dosfs::kReadOk:
      break;
    case dosfs::kReadTooLarge:
      return kLoadTooLarge;
    default:
      return kLoadCannotOpen;
  }
  if (!bytes.empty() && bytes.back() == static_cast<char>(kCtrlZ)) bytes.pop_back();
  if (bytes.size() > state.capacity) return kLoadTooLarge;
  state.utf8 = charset::IsUtf8Text(bytes) || charset::IsValidUtf8(bytes);
  if (state.utf8 && bytes.starts_with(charset::kUtf8ByteOrderMark)) {
    state.byteOrderMark = charset::kUtf8ByteOrderMark;
    bytes.erase(0, charset::kUtf8ByteOrderMark.size());
  }
  std::vector<std::string> ends;
  std::vector<std::string> lines = SplitLines(bytes, &ends);
  std::size_t textBytes = 0;
  for (const auto& l : lines) textBytes += l.size();
  state.lines = std::move(lines);
  state.lineEnds = std::move(ends);
  state.textBytes = textBytes;
  state.lineEnd = DetectLineEnd(bytes);
  return kLoadOk;
}

std::string EditorPath(const EditorState& state) { return state.path.str(); }

void EditorRewind(EditorState& state) {
  state.row = state.column = state.wantColumn = 0;
  state.topLine = state.leftColumn = 0;
  state.modified = false;
}

bool EditorIsModified(const EditorState& state) { return state.modified; }

std::size_t EditorTextSize(const EditorState& state) {
  std::size_t size = state.byteOrderMark.size() + state.textBytes;
  for (const std::string& end : state.lineEnds) size += end.size();
  return size;
}

std::string EditorText(const EditorState& state) {
  std::string out = state.byteOrderMark;
  out.reserve(EditorTextSize(state) + 1);
  for (std::size_t i = 0; i < state.lines.size(); ++i) {
    if (i) out += state.lineEnds[i - 1];
    out += state.lines[i];
  }
  return out;
}

int EditorSave(EditorState& state, bool makeBackup) {
  std::string bytes = EditorText(state);
  bytes.push_back(static_cast<char>(kCtrlZ));
  const std::string name = NameAsOnDisk(state.fileName);
  std::string backup = BackupName(name);
  // A file that is its own backup name (NOTES.BAK) is only replaced.
  if (!makeBackup || UpperAscii(backup) == UpperAscii(name)) backup.clear();
  state.saveFailure.clear();
  int err = dosfs::WriteFileReplacing(name, bytes, backup, &state.saveFailure);
  if (err != 0) return MapWriteError(err);
  state.modified = false;
  return kSaveOk;
}

void EditorClose(EditorState& state) { state = EditorState{}; }
