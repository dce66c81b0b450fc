// The editor kit on any file and any keys, in a buffer small enough to
// fill: the text never exceeds its capacity, the kit's own counts stay true,
// and what it saves loads back as the same text.
#include <cstdio>
#include <fstream>
#include <numeric>
#include <string>

#include "editor/editor_kit.h"
#include "fuzz/fuzz_support.h"
#include "platform/exit.h"

namespace {

// Ctrl-K Q, Ctrl-F10, Alt-L, Ctrl-K S, Alt-F10, Alt-D, as the front end has them.
constexpr uint8_t kExitTable[] = {2, 11, 17, 2, 0, 103, 2, 0, 38, 2, 11, 19, 2, 0, 113, 2, 0, 32, 0};
constexpr const char* kFile = "EDITED.TXT";

void CheckState(const EditorState& s) {
  FuzzCheck(EditorTextSize(s) <= s.capacity, "the text stays within the capacity");
  std::size_t bytes = 0;
  for (const auto& line : s.lines) bytes += line.size();
  FuzzCheck(bytes == s.textBytes, "the byte count matches the lines");
  FuzzCheck(s.lineEnds.size() + 1 == s.lines.size(), "every line but the last has its end");
  FuzzCheck(!s.lines.empty() && s.row < s.lines.size(), "the cursor is on a line");
  FuzzCheck(s.column <= s.lines[s.row].size(), "the cursor is within its line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  uint16_t buffer = static_cast<uint16_t>(kEditorBufferReserve + 1 + (in.Int16() & 0x3FF));
  uint16_t options = in.Byte() & 3;
  std::string file = in.Bytes(in.Byte() * 4);
  std::ofstream(kFile, std::ios::binary | std::ios::trunc) << file;
  std::remove("EDITED.BAK");

  FuzzConsole keys;
  StartFuzzRun(keys, nullptr);
  keys.LoadKeys(in.Rest());
  EditorState state;
  FuzzCheck(EditorStart(state, buffer, 2, 2, 72, 23, true, options, "", kExitTable, nullptr) == 0,
            "the kit starts");
  int loaded = EditorLoad(state, kFile);
  EditorRewind(state);
  CheckState(state);
  // Edit until the keys run out or an exit key comes; then keep editing
  // after the exit as the front end does after a save.
  for (int round = 0; round < 8; ++round) {
    try {
      EditorRun(state, "");
    } catch (const KeyScriptExhausted&) {
      round = 8;
    } catch (const ProgramExit&) {
      FuzzCheck(false, "the kit never ends the program");
    }
    CheckState(state);
  }
  std::string text = EditorText(state);
  if (EditorSave(state, loaded == kLoadOk) == kSaveOk) {
    EditorState again;
    EditorStart(again, buffer, 2, 2, 72, 23, true, options, "", kExitTable, nullptr);
    FuzzCheck(EditorLoad(again, kFile) == kLoadOk, "a saved text loads");
    FuzzCheck(EditorText(again) == text, "save then load gives back the text");
  }
  EndFuzzRun();
  return 0;
}
