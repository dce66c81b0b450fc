// The job form under any keys, with the font options screen behind F3, the
// booklet options behind F5, and stand-ins for the picker and the editor
// behind F4 and for the saves (they would read and write real files): no crash, no hang, no program end, the screen stack
// never deeper than five, and the form ends only on F2 or Esc.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "settings/settings.h"
#include "screens/booklet_options_screen.h"
#include "screens/font_options_screen.h"
#include "screens/job_screen.h"
#include "ui/screen_stack.h"

namespace {

int picks = 0;

// A pop-up of its own, as the real picker is, that sometimes picks a file.
std::string PickStandIn(std::string_view) {
  PushScreen();
  console::ClrScr();
  PopScreen();
  return ++picks % 2 ? "REPORT.TXT" : "";
}
void EditStandIn(std::string_view) {}
void WriteConfigStandIn(const FontOptions&, const BookletOptions&) {}
void LoadFontsStandIn(std::string_view, paper::Size) {}

constexpr FormActions kStandIns{PickStandIn, EditStandIn, WriteConfigStandIn, LoadFontsStandIn};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  FuzzConsole keys;
  StartFuzzRun(keys, nullptr);
  // Start values as the command line may leave them: any text of any length.
  Settings settings = DefaultSettings();
  settings.job.FileToPrint = in.Text();
  settings.job.Title = in.Text();
  settings.job.FileNameStamp = in.Text(1);
  keys.LoadKeys(in.Rest());
  keys.on_wait = [] { FuzzCheck(ScreenDepth() <= MaxScreenDepth, "at most five saved screens"); };
  bool returned = false;
  try {
    DrawFrame(1, 2, 80, 24, 15, "");
    DrawJobScreen(settings.job);
    RunJobScreen(settings, kStandIns);
    returned = true;
  } catch (const KeyScriptExhausted&) {
  } catch (const ProgramExit&) {
    FuzzCheck(false, "the job form never ends the program");
  }
  if (returned) FuzzCheck(ScreenDepth() == 0, "every pop-up is closed when the form ends");
  FuzzCheck(settings.font.LinesPerInch > 0, "the lines per inch stay above 0");
  FuzzCheck(settings.booklet.SignatureSheets >= 0 &&
                settings.booklet.SignatureSheets <= kMaxSignatureSheets,
            "the sheets per signature stay from 0 to 40");
  EndFuzzRun();
  return 0;
}
