// quirette.cfg and A4.Dat on any bytes: reading gives values or ends with the
// invalid-number report, nothing else; and options read from a file are
// written and read back as the same options.
#include <fstream>
#include <functional>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/exit.h"
#include "settings/settings.h"
#include "settings/settings_files.h"

namespace {

// True when read returns, false when it ends in a ProgramExit with the expected code and message.
// Any other exception passes through and fails the run.
bool ReadsOrReports(const std::function<void()>& read) {
  try {
    read();
    return true;
  } catch (const ProgramExit& e) {
    FuzzCheck(e.code == kErrInvalidNumber, "a bad file ends with the invalid-number error");
    FuzzCheck(LastExitMessage().rfind("Runtime error 106 at ", 0) == 0, "the report names the error");
    return false;
  }
}

bool SameOptions(const FontOptions& a, const FontOptions& b) {
  return a.Typeface == b.Typeface && a.Spacing == b.Spacing && a.Pitch == b.Pitch &&
         a.Height == b.Height && a.Italics == b.Italics && a.Weight == b.Weight &&
         a.MaxCharsPerLine == b.MaxCharsPerLine && a.Wrap == b.Wrap.view() &&
         a.EscapeChar == b.EscapeChar.view() && a.SoftFontMask == b.SoftFontMask.view();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  FuzzConsole keys;
  StartFuzzRun(keys, nullptr);
  uint8_t which = in.Byte();
  std::string bytes = in.Rest();
  // Both files go first, since an earlier run may have left either one; the one not written below
  // is then missing for this run.
  std::remove("quirette.cfg");
  std::remove("A4.Dat");
  // An odd first byte sends the input to A4.Dat, an even one to quirette.cfg. The temporary stream
  // closes at the end of the statement, so the bytes are written out before any read.
  std::ofstream(which & 1 ? "A4.Dat" : "quirette.cfg", std::ios::binary) << bytes;
  Settings settings = DefaultSettings();
  settings.font.SoftFontMask = "";  // A4.Dat only from here

  const auto readConfig = [&] { ReadConfigFile(settings.font, settings.booklet); };
  // The read runs for either kind of input; the round trip follows only when the input was the
  // config file and it read without a report.
  if (ReadsOrReports(readConfig) && !(which & 1)) {
    FontOptions read = settings.font;
    try {
      WriteConfigFile(settings.font, settings.booklet);
    } catch (const ProgramExit&) {
      FuzzCheck(false, "the options are written");
    }
    // Back to defaults, so a match below must come from the written file and not from values still
    // in memory.
    settings = DefaultSettings();
    FuzzCheck(ReadsOrReports(readConfig), "what was written reads back");
    FuzzCheck(SameOptions(read, settings.font), "written options read back the same");
  }
  // The config read may have ended in a ProgramExit; its state is cleared before the next read is
  // judged. LinesPerPage then runs only on geometry that read without a report.
  ResetExitState();
  if (ReadsOrReports(
          [&] { ReadGeometryFile(settings.font.SoftFontMask.view(), settings.geometry); }))
    LinesPerPage(settings.geometry, settings.font);
  EndFuzzRun();
  return 0;
}
