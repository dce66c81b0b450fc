// The file picker over any directory and mask, under any keys: no crash,
// no hang, no program end, at most five saved screens and as many after
// the call as before, every cell of the screen beneath given back, the
// start-up cursor shape again, and a result that is empty or the mask's
// directory part followed by the name of an entry that is there, is not
// hidden and matches the mask.
#include <sys/stat.h>

#include <string>

#include "fuzz/fuzz_directory.h"
#include "fuzz/fuzz_support.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/exit.h"
#include "platform/screen.h"
#include "ui/cursor_shape.h"
#include "ui/file_picker.h"
#include "ui/screen_stack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  fuzzdir::Directory made = fuzzdir::Fill(in);
  fuzzdir::Mask mask = fuzzdir::MakeMask(in, made);

  FuzzConsole keys;
  StartFuzzRun(keys, nullptr);
  console::SetCursorShape(static_cast<uint16_t>(in.Int16()));
  InitCursorShape();
  // Callers open the picker from inside pop-ups of their own.
  int depth = in.Byte() % 4;
  for (int i = 0; i < depth; ++i) PushScreen();
  PaintScreen(static_cast<uint32_t>(size));
  console::GotoXY(1 + in.Byte() % 80, 1 + in.Byte() % 24);
  Screen before = console::screen();
  fuzzdir::LoadListKeys(keys, in);
  keys.on_wait = [] { FuzzCheck(ScreenDepth() <= MaxScreenDepth, "at most five saved screens"); };

  try {
    std::string chosen = PickFile(mask.mask);
    FuzzCheck(console::screen().SaveCells() == before.SaveCells(),
              "the screen beneath the picker comes back exactly");
    FuzzCheck(ScreenDepth() == depth, "the picker gives back its level of the screen stack");
    FuzzCheck(console::CursorShape() == SavedCursorShape(), "the start-up cursor shape is back");
    if (!chosen.empty()) {
      FuzzCheck(!mask.host.empty(), "nothing is chosen from a directory that does not exist");
      FuzzCheck(chosen.compare(0, mask.prefix.size(), mask.prefix) == 0,
                "the chosen name begins with the mask's directory part");
      std::string name = chosen.substr(mask.prefix.size());
      struct stat st;
      FuzzCheck(!name.empty() && name.find('/') == std::string::npos &&
                    ::lstat((mask.host / name).c_str(), &st) == 0,
                "the chosen name is an entry of the directory");
      FuzzCheck(!fuzzdir::Hidden(name), "a hidden entry is never chosen");
      std::string path;
      int err = 0;
      struct stat opened;
      FuzzCheck(dosfs::HostPath(chosen, &path, &err) && ::lstat(path.c_str(), &opened) == 0 &&
                    opened.st_ino == st.st_ino && opened.st_dev == st.st_dev,
                "the chosen name leads back to the entry");
      FuzzCheck(dosfs::WildcardMatch(mask.pattern, name), "the chosen entry matches the mask");
    }
  } catch (const KeyScriptExhausted&) {
  } catch (const ProgramExit&) {
    FuzzCheck(false, "the picker never ends the program");
  }
  EndFuzzRun();
  return 0;
}
