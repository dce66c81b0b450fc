// The soft-font loader over any directory and mask, under any keys and a
// printer that is ready or busy at each wait: no crash, no hang, at most
// five saved screens, and on return the screen beneath, the stack depth and
// the start-up cursor shape are back. The printer gets nothing, or the
// optional delete command, then for each marked entry in list order
// ESC "*c" ID "D", the file's bytes and ESC "*c5F", and last ESC "E"; an
// Esc may cut the last file short. The ID is the entry's place in the list
// sorted by extension. The program ends only when a marked entry is not a
// file it can read.
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_directory.h"
#include "fuzz/fuzz_support.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/screen.h"
#include "printer/soft_font.h"
#include "sink/printer.h"
#include "tests/capture_sink.h"
#include "ui/cursor_shape.h"
#include "ui/screen_stack.h"

namespace {

const std::string kDeleteAll = "\x1b*c0F";
const std::string kPermanent = "\x1b*c5F";
const std::string kReset = "\x1b"
                           "E";
constexpr std::size_t kBlock = 32767;

// Characters 10 to 12 of the upper-cased name, then 1 to 8.
std::string ExtensionKey(std::string name) {
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  std::string key = name.size() > 9 ? name.substr(9, 3) : "";
  return key + name.substr(0, 8);
}

bool ReadRegularFile(const std::filesystem::path& path, std::string* bytes) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  bytes->assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
  return true;
}

bool StartsWith(const std::string& s, std::size_t pos, const std::string& what) {
  return s.compare(pos, what.size(), what) == 0;
}

// Checks the printer bytes against the list; ended: the program ended.
void CheckPrinted(const std::string& out, const fuzzdir::Mask& mask,
                  const std::vector<std::string>& list, bool ended, bool always_ready) {
  std::size_t pos = 0;
  if (StartsWith(out, 0, kDeleteAll)) pos = kDeleteAll.size();
  if (pos == out.size()) {
    FuzzCheck(!ended, "the program ends only on a marked entry");
    return;
  }
  int last_id = 0;
  for (;;) {
    std::string rest = out.substr(pos);
    if (rest == kReset) {
      FuzzCheck(last_id > 0 && !ended, "the reset ends a download of at least one file");
      return;
    }
    FuzzCheck(StartsWith(out, pos, "\x1b*c"), "each file begins with its font ID");
    pos += 3;
    std::size_t digits = pos;
    while (pos < out.size() && out[pos] >= '0' && out[pos] <= '9') ++pos;
    FuzzCheck(pos > digits && pos - digits <= 3 && pos < out.size() && out[pos] == 'D',
              "a font ID is a number and D");
    int id = std::stoi(out.substr(digits, pos - digits));
    ++pos;
    FuzzCheck(id > last_id && id <= static_cast<int>(list.size()),
              "font IDs rise and name listed entries");
    last_id = id;
    std::string bytes;
    bool readable = ReadRegularFile(mask.host / list[id - 1], &bytes);
    if (!readable) {
      FuzzCheck(ended && pos == out.size(), "an entry that is no file ends the program at once");
      return;
    }
    if (StartsWith(out, pos, bytes) && StartsWith(out, pos + bytes.size(), kPermanent)) {
      pos += bytes.size() + kPermanent.size();
      continue;
    }
    FuzzCheck(!ended, "a readable font file never ends the program");
    // Cut short by Esc: a start of the file, then at most the reset of the
    // printer-error message. With a printer always ready only the look at
    // the keyboard before each block can stop it.
    rest = out.substr(pos);
    bool reset = rest.size() >= 2 && rest.compare(rest.size() - 2, 2, kReset) == 0;
    std::string sent = reset ? rest.substr(0, rest.size() - 2) : rest;
    bool prefix = sent.size() < bytes.size() && bytes.compare(0, sent.size(), sent) == 0;
    if (!prefix && reset) {
      reset = false;
      sent = rest;
      prefix = sent.size() < bytes.size() && bytes.compare(0, sent.size(), sent) == 0;
    }
    FuzzCheck(prefix, "a file is sent unchanged, whole or cut short by Esc");
    if (always_ready)
      FuzzCheck(!reset && sent.size() % kBlock == 0, "a ready printer is stopped between blocks");
    return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  fuzzdir::Directory made = fuzzdir::Fill(in);
  fuzzdir::Mask mask = fuzzdir::MakeMask(in, made);
  std::vector<std::string> list = fuzzdir::Expected(mask);
  std::stable_sort(list.begin(), list.end(), [](const std::string& a, const std::string& b) {
    return ExtensionKey(a) < ExtensionKey(b);
  });

  FuzzConsole keys;
  std::string out;
  StartFuzzRun(keys, &out);
  console::SetCursorShape(static_cast<uint16_t>(in.Int16()));
  InitCursorShape();
  // The font options screen calls it from a pop-up of its own, under the job form.
  int depth = in.Byte() % 3;
  for (int i = 0; i < depth; ++i) PushScreen();
  PaintScreen(static_cast<uint32_t>(size));
  console::GotoXY(1 + in.Byte() % 80, 1 + in.Byte() % 24);
  Screen before = console::screen();
  // The printer's readiness: always, or one bit of the input at each wait.
  uint8_t ready_mode = in.Byte();
  bool always_ready = ready_mode % 4 != 0;
  std::string ready_bits = always_ready ? "" : in.Text(64);
  std::size_t next_bit = 0;
  auto set_status = [&] {
    bool ready = always_ready;
    if (!always_ready && next_bit < ready_bits.size() * 8) {
      ready = (static_cast<uint8_t>(ready_bits[next_bit / 8]) >> (next_bit % 8)) & 1;
      ++next_bit;
    } else if (!always_ready) {
      ready = true;  // the bits ran out: a printer that came back
    }
    SetCapturedStatus(ready ? 0x90 : 0x10);
  };
  set_status();
  fuzzdir::LoadListKeys(keys, in);
  keys.on_wait = [&] {
    FuzzCheck(ScreenDepth() <= MaxScreenDepth, "at most five saved screens");
    set_status();
  };

  bool ended = false;
  try {
    LoadSoftFonts(mask.mask, paper::Size::kLetter);
    FuzzCheck(console::screen().SaveCells() == before.SaveCells(),
              "the screen beneath the loader comes back exactly");
    FuzzCheck(ScreenDepth() == depth, "the loader gives back its levels of the screen stack");
    FuzzCheck(console::CursorShape() == SavedCursorShape(), "the start-up cursor shape is back");
  } catch (const KeyScriptExhausted&) {
    out.clear();  // stopped at a wait: what came before it is not a whole run
  } catch (const ProgramExit&) {
    ended = true;
    FuzzCheck(console::CursorShape() == SavedCursorShape(), "the start-up cursor shape is back");
  }
  CheckPrinted(out, mask, list, ended, always_ready);
  SetCapturedStatus(0x90);
  EndFuzzRun();
  return 0;
}
