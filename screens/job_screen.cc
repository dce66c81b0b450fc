#include "screens/job_screen.h"

#include <array>

#include "platform/console.h"
#include "platform/keys.h"
#include "screens/booklet_options_screen.h"
#include "screens/font_options_screen.h"
#include "settings/settings.h"
#include "ui/field_editor.h"
#include "ui/form.h"
#include "ui/screen_stack.h"

namespace {

// Written at column 27 on the form and at 28 on the help page: the leading
// blank keeps the help page from showing the form's first letter twice.
constexpr std::string_view kTitleLine = " QUIRETTE Booklet Printer, Version " QUIRETTE_VERSION;
constexpr int kFieldCount = 9;
constexpr int kCenterLineField = 8;
constexpr int kBlankPageNoteField = 9;

const KeySet JobExitKeys{KeyTab, KeyEnter, KeyEsc, KeyUp, KeyDown, KeyF1,
                         KeyF2,  KeyF3,    KeyF4,  KeyF5, KeyF6};

using FE = FieldEditing;
using FD = FieldDraw;

// The fields over the texts of j.
std::array<FormField, kFieldCount> JobFields(JobOptions& j) {
  return {{
      {"FILE TO PRINT: ", 17, 6, j.FileToPrint, 32, 6, 40, FE::FileName, FD::Padded},
      {"FILE NAME STAMP: ", 15, 8, j.FileNameStamp, 32, 8, 1, FE::Upper, FD::Padded},
      {"DATE STAMP: ", 20, 10, j.DateStamp, 32, 10, 1, FE::Upper, FD::Padded},
      {"NUMBER PAGES: ", 18, 12, j.NumberPages, 32, 12, 1, FE::Upper, FD::Padded},
      {"HOLE PUNCH MARGIN: ", 13, 14, j.HolePunchMargin, 32, 14, 1, FE::Upper, FD::Padded},
      {"TITLE: ", 25, 16, j.Title, 32, 16, 40, FE::Plain, FD::Padded},
      {"SERIES II (Y/N): ", 15, 18, j.SeriesII, 32, 18, 1, FE::Upper, FD::AsIs},
      {"CENTER LINE (Y/N): ", 13, 20, j.CenterLine, 32, 20, 1, FE::Upper, FD::AsIsLineEnd},
      {"'Page Left Blank' NOTE: ", 40, 20, j.BlankPageNote, 64, 20, 1, FE::Upper, FD::AsIsLineEnd},
  }};
}

bool IsYesNoField(int field) { return field >= 2 && field != 6; }

bool ValidAnswer(const FormField& field) {
  std::string text = field.text.Get();
  return !text.empty() && (text[0] == 'Y' || text[0] == 'N');
}

// F4: the text in the editor, after the picker when the name is a mask.
void EditTheText(JobOptions& options, const FormActions& actions) {
  PushScreen();
  auto& name = options.FileToPrint;
  if (name.empty()) name = "*.*";
  if (name.view().find_first_of("*?") != std::string_view::npos) {
    std::string chosen = actions.pickFile(name.view());
    // A name the field cannot hold is refused: cut short, it would name
    // another file, which the editor would open or create and F2 would print.
    if (chosen.size() > name.kCapacity) {
      ErrorBeep();
      chosen.clear();
    }
    name = chosen;
  }
  if (!name.empty()) actions.editFile(name.view());
  PopScreen();
  DrawJobScreen(options);
}

// The note beside a yes/no field after it was left, or the repaint that
// takes the long note of the centre line field away again.
void CheckAnswer(JobOptions& options, int current) {
  const FormField field = JobFields(options)[current - 1];
  // The note stands after the field's text, where the field editor leaves
  // the cursor; after the help page has been drawn the cursor is elsewhere.
  console::GotoXY(field.col + static_cast<int>(field.text.Get().size()), field.row);
  if (ValidAnswer(field)) {
    if (current == kCenterLineField) {
      WriteAt(5, console::WhereY(), RepeatChar(' ', 70));
      DrawJobScreen(options);
    } else {
      ShowFieldNote(RepeatChar(' ', current == kBlankPageNoteField ? 10 : 14));
    }
  } else {
    std::string note = "\a\"Y\" or \"N\"";
    if (current == kCenterLineField) note += RepeatChar(' ', 26);
    ShowFieldNote(note);
  }
}

}  // namespace

void DrawJobScreen(const JobOptions& options) {
  console::TextColor(kFormForeground);
  console::TextBackground(kFormBackground);
  WriteAt(27, 4, kTitleLine);
  JobOptions shown = options;
  for (const FormField& field : JobFields(shown)) DrawFormField(field);
  WriteAt(10, 21, "F5 booklet options: paper size, duplex unit, signatures, F6 preview");
  WriteAt(10, 22, "Use arrow keys, F1 for help, F2 to print when ready");
  WriteAt(10, 23, "F3 font options, F4 TEXT editor, ESC to QUIT without printing.");
}

void ShowJobHelp() {
  struct HelpLine {
    int col, row;
    const char* text;
  };
  static constexpr HelpLine kHelp[] = {
      {17, 6, "FILE TO PRINT: [Drive:][\\directory\\]FILE NAME"},
      {15, 8, "FILE NAME STAMP: \"Y\" = FILE NAME STAMPED ON TOP LINE OF EACH PAGE"},
      {20, 10, "DATE STAMP: \"Y\" = DATE STAMPED ON TO LINE OF EACH PAGE"},
      {18, 12, "NUMBER PAGES: \"Y\" = PAGES NUMBERED"},
      {13, 14, "HOLE PUNCH MARGIN: \"Y\" = MAX LINE LENGTH 70, WIDE CENTER MARGIN"},
      {32, 15, "\"N\" = MAX LINE LENGTH 80, MINIMAL CENTER MARGIN"},
      {25, 16, "TITLE: THE NAME PRINTED ON YOUR TITLE PAGE"},
      {32, 17, "NO TITLE PAGE CREATED IF LEFT BLANK"},
      {15, 18, "SERIES II (Y/N): \"Y\" IF FACE DOWN COLLATED EJECTION"},
      {13, 20, "CENTER LINE (Y/N): \"Y\" = CENTER LINE"},
  };
  console::TextColor(kFormForeground);
  console::TextBackground(kFormBackground);
  WriteAt(28, 4, kTitleLine);
  for (const HelpLine& line : kHelp) WriteAt(line.col, line.row, line.text);
  console::WriteLn();
  for (int row = 21; row <= 23; ++row) WriteAt(4, row, RepeatChar(' ', 70));
  WriteAt(33, 23, "ESC to continue");
  while (!ReadKeyPress().Is(KeyEsc)) {
  }
}

void ShowFieldNote(std::string_view text) {
  int col = console::WhereX();
  int row = console::WhereY();
  console::GotoXY(col + 3, row);
  console::Write(text);
  console::GotoXY(col, row);
}

bool PrintAnywayNotice(const std::string& notice) {
  console::ClrScr();
  console::Write(notice);
  console::WriteChar(7);
  console::WriteLn();
  console::WriteLn("Press Y to print it anyway, or ESC to go back to the form");
  for (;;) {
    const KeyPress key = ReadKeyPress();
    if (key.Is('Y') || key.Is('y')) return true;
    if (key.Is(KeyEsc)) return false;
  }
}

Stop RunJobScreen(Settings& settings, const FormActions& actions) {
  JobOptions& options = settings.job;
  const std::array<FormField, kFieldCount> fields = JobFields(options);
  int current = 1;
  for (;;) {
    uint8_t key = EditFormField(fields[current - 1], JobExitKeys);
    switch (key) {
      case KeyF1:
        ShowJobHelp();
        console::ClrScr();
        DrawFrame(1, 2, 80, 24, 15, "");
        DrawJobScreen(options);
        break;
      case KeyF5:
        // It restores the form beneath itself, as the font options do.
        ShowBookletOptionsScreen(settings.booklet, settings.font, actions);
        break;
      case KeyF3:
        ShowFontOptionsScreen(settings.font, settings.booklet, settings.geometry, actions);
        break;
      case KeyF4:
        EditTheText(options, actions);
        current = 1;
        break;
      case KeyF6:
        // The preview gives the form back as it was; F2 there prints.
        if (actions.preview && actions.preview(settings)) key = KeyF2;
        break;
      default:
        break;
    }
    if (IsYesNoField(current)) {
      bool valid = ValidAnswer(fields[current - 1]);
      CheckAnswer(options, current);
      if (!valid) --current;
    }
    current = MoveField(current, key, kFieldCount);
    if (key == KeyF2) return Stop::kDone;
    if (key == KeyEsc) return Stop::kQuit;
  }
}
