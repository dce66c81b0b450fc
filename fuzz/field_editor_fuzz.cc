// The one-line field editor on any text, storage, width, place and exit keys,
// under any keys: the text never grows beyond its storage, the key handed
// back is an exit key, and nothing is drawn outside the field's row.
#include <algorithm>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/console.h"
#include "platform/screen.h"
#include "ui/field_editor.h"
#include "platform/keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  std::size_t storage = 1 + in.Byte() % 255;
  int width = 1 + in.Byte() % 80;
  int col = 1 + in.Byte() % 80;
  int row = 1 + in.Byte() % 25;
  std::string text = in.Text(storage);
  // The console acts on bell, backspace, line feed and CR in any text it
  // writes; a start text holding them moves the cursor off the field, as it
  // always has. Keys can only insert printable characters.
  for (char& c : text)
    if (c == 7 || c == 8 || c == 10 || c == 13) c = '.';
  // The exit sets of the two forms, and two odd ones with editing keys in them.
  static const KeySet kExitSets[] = {
      {KeyTab, KeyEnter, KeyEsc, KeyUp, KeyDown, KeyF1, KeyF2, KeyF3, KeyF4},
      {KeyTab, KeyEnter, KeyEsc, KeyUp, KeyDown, KeyF1, KeyF3, KeyF4, KeyF5, KeyF6, KeyF7},
      {KeyEsc, 'a', KeyLeft, KeyDel, 8},
      {KeyEsc, 0, 255, 128},
  };
  const KeySet& exits = kExitSets[in.Byte() % 4];

  FuzzConsole keys;
  StartFuzzRun(keys, nullptr);
  PaintScreen(static_cast<uint32_t>(size));
  Screen before = console::screen();
  keys.LoadKeys(in.Rest());
  keys.Press(KeyEsc);
  keys.Press(KeyEsc);  // the first may end an extended key left open
  bool upper = (size & 1) != 0;
  const FieldLength length = (size & 2) != 0 ? FieldLength::kStorage : FieldLength::kWidth;
  uint8_t key = upper ? EditFieldUpperText(text, storage, width, col, row, 7, 0, exits, length)
                      : EditFieldText(text, storage, width, col, row, 7, 0, exits, length);
  FuzzCheck(text.size() <= storage, "the text stays within its storage");
  FuzzCheck(exits.Contains(key), "editing ends only on an exit key");
  // A field whose longest text fits its row draws on that row alone.
  if (col + static_cast<int>(std::max<std::size_t>(storage, width)) - 1 < 80) {
    const Screen& after = console::screen();
    for (int r = 1; r <= Screen::kRows; ++r) {
      if (r == row) continue;
      for (int c = 1; c <= Screen::kCols; ++c) {
        FuzzCheck(after.At(c, r).ch == before.At(c, r).ch && after.At(c, r).attr == before.At(c, r).attr,
                  "nothing is drawn outside the field's row");
      }
    }
    for (int c = 1; c < col; ++c)
      FuzzCheck(after.At(c, row).ch == before.At(c, row).ch, "nothing is drawn left of the field");
  }
  // A field that scrolls its text draws only within its width.
  if (length == FieldLength::kStorage && width > 0 && col + width - 1 < 80) {
    for (int c = col + width; c <= Screen::kCols; ++c)
      FuzzCheck(console::screen().At(c, row).ch == before.At(c, row).ch,
                "nothing is drawn right of a scrolling field");
  }
  EndFuzzRun();
  return 0;
}
