/*
 * Edits the font options through text copies: the fields change the texts, and the numbers in font
 * follow when the lines-per-inch field is left, on F4 and on closing. Wrap and the soft font mask
 * have no copy and change in font directly. The loop shows the current field's panel, lets the
 * field editor run until an exit key, handles that key and moves on. Opening saves the screen and
 * closing restores it, so Esc leaves the form but discards no edits.
 */
#include "screens/font_options_screen.h"

#include <array>

#include "platform/console.h"
#include "screens/font_options_panels.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "ui/field_editor.h"
#include "ui/form.h"
#include "ui/screen_stack.h"

namespace {

// Counts from 1, as current does; the array index is one less.
constexpr int kLinesPerInchField = 7;

// The keys that end the editing of a field and come back to the loop; F2, for one, is left out and
// gets a beep.
const KeySet FontExitKeys{KeyTab, KeyEnter, KeyEsc, KeyUp, KeyDown, KeyF1,
                          KeyF3,  KeyF4,    KeyF5,  KeyF6, KeyF7};

using FE = FieldEditing;
using FD = FieldDraw;

// What the form edits and shows while it is open.
struct FontForm {
  FontOptions& font;  // the options edited, as the fields last read
  const BookletOptions& booklet;
  const PageGeometry& geometry;
  const FormActions& actions;
  FontOptionTexts texts;
  int linesPerPage;  // as row 12 shows it: a preset says its own
};

// The entries refer to the texts in form and to Wrap and SoftFontMask in font, so form must
// outlive them, and a changed text needs no new array.
std::array<FormField, kFontFieldCount> FontFields(FontForm& form) {
  FontOptionTexts& t = form.texts;
  FontOptions& f = form.font;
  return {{
      {"TYPEFACE: ", 5, 5, t.TypefaceText, 15, 5, 2, FE::Plain, FD::Padded},
      {"SPACING: ", 5, 6, t.SpacingText, 14, 6, 1, FE::Plain, FD::Padded},
      {"PITCH: ", 5, 7, t.PitchText, 12, 7, 2, FE::Plain, FD::Padded},
      {"HEIGHT: ", 5, 8, t.HeightText, 13, 8, 2, FE::Plain, FD::Padded},
      {"ITALICS: ", 5, 9, t.ItalicsText, 14, 9, 1, FE::Plain, FD::Padded},
      {"WEIGHT: ", 5, 10, t.WeightText, 13, 10, 1, FE::Plain, FD::Padded},
      {"LINES PER INCH: ", 5, 11, t.LinesPerInchText, 21, 11, 3, FE::Plain, FD::AsIs},
      {"MAX CHAR / LINE: ", 5, 13, t.MaxCharsPerLineText, 22, 13, 2, FE::Plain, FD::Padded},
      {"Wrap? ", 5, 14, f.Wrap, 11, 14, 1, FE::Upper, FD::AsIs},
      {"ESCAPE CHARACTER: ", 5, 15, t.EscapeCharText, 23, 15, 1, FE::Upper, FD::AsIs},
      {"Soft Font Location:", 5, 16, f.SoftFontMask, 5, 17, 24, FE::Upper, FD::AsIs},
      {"Starting Page Num: ", 5, 18, t.StartingPageNumText, 24, 18, 3, FE::Plain, FD::Padded},
  }};
}

// Texts rather than numbers, because a preset fills the fields as typing would.
struct Preset {
  const char* typeface;
  const char* spacing;
  const char* pitch;   // nullptr: not changed
  const char* height;  // nullptr: not changed
  const char* linesPerInch;
  int linesPerPage;
  const char* maxCharsPerLine;
};

constexpr Preset kLinePrinter{"0", "0", "17", nullptr, "9.2", 68, "70"};
constexpr Preset kTimesRoman{"5", "1", nullptr, "10", "7.2", 53, "63"};
constexpr Preset kHelvetica{"4", "1", nullptr, "10", "7.2", 53, "58"};

// Changes the texts and the line count alone; font gets the numbers at the next
// TextsToFontOptions, and the caller must redraw.
void ApplyPreset(FontForm& form, const Preset& p) {
  FontOptionTexts& t = form.texts;
  t.TypefaceText = p.typeface;
  t.SpacingText = p.spacing;
  if (p.pitch) t.PitchText = p.pitch;
  if (p.height) t.HeightText = p.height;
  t.ItalicsText = "0";
  t.WeightText = "0";
  t.LinesPerInchText = p.linesPerInch;
  form.linesPerPage = p.linesPerPage;
  t.MaxCharsPerLineText = p.maxCharsPerLine;
}

// Row 12. Padded, so that a shorter number leaves nothing of a longer one.
void ShowLinesPerPage(const FontForm& form) {
  std::string text = "(Lines / Pg: " + std::to_string(form.linesPerPage) + ")";
  text.resize(20, ' ');
  WriteAt(5, 12, text);
}

void LoadFonts(const FontForm& form) {
  PushScreen();
  DrawFrame(1, 1, 80, 23, 7, "SOFT FONTS");
  // The mask can be taken from font without converting first, since its field edits it there.
  form.actions.loadSoftFonts(form.font.SoftFontMask.view(), ChosenPaperSize(form.booklet));
  PopScreen();
}

// Field 7 was left: the lines per page follow at once.
void LinesPerInchLeft(FontForm& form) {
  // Converts all the texts, not just this one. For "x" with 9.2 in force it returns false, and the
  // field goes back to "9.2".
  if (!TextsToFontOptions(form.texts, form.font)) {
    // Not a usable line spacing: the value in force stays, and the field shows it.
    ErrorBeep();
    Text<3>& text = form.texts.LinesPerInchText;
    text = LinesPerInchText(form.font.LinesPerInch);
    const FormField field = FontFields(form)[kLinesPerInchField - 1];
    WriteAt(field.col, field.row, text.str() + RepeatChar(' ', field.width - int(text.size())));
  }
  // Replaces a count that a preset had stated with one worked out from font.
  form.linesPerPage = LinesPerPage(form.geometry, form.font);
  ShowLinesPerPage(form);
}

// Title, labels, field texts, the lines per page and the key hints.
void DrawFontOptionsScreen(FontForm& form) {
  console::TextColor(kFormForeground);
  console::TextBackground(kFormBackground);
  WriteAt(30, 2, "DEFAULT FONT OPTIONS");
  const auto fields = FontFields(form);
  for (int i = 0; i < kFontFieldCount; ++i) {
    DrawFormField(fields[i]);
    if (i + 1 == kLinesPerInchField) ShowLinesPerPage(form);
  }
  WriteAt(15, 22, "Use arrow keys to edit, F1 function keys, F3 Load");
  WriteAt(15, 23, "soft fonts, F4 to save default options, ESC Exit.");
}

// The editing loop with its panel of valid selections, until Esc.
void RunFontOptionsForm(FontForm& form) {
  const auto fields = FontFields(form);
  int current = 1;
  DrawFrame(30, 4, 70, 20, 7, "Valid Selections");
  for (;;) {
    ShowFontPanel(current);
    uint8_t key = EditFormField(fields[current - 1], FontExitKeys);
    // Comes before the switch, so that F4 saves a checked value, Esc is checked too, and a
    // preset's own line count is set last.
    if (current == kLinesPerInchField) LinesPerInchLeft(form);
    switch (key) {
      case KeyF1:
        ShowFontFunctionKeys();
        break;
      case KeyF3:
        LoadFonts(form);
        break;
      case KeyF4:
        // Edits to the other fields may not have reached font yet, and writeConfig is given font.
        TextsToFontOptions(form.texts, form.font);
        form.actions.writeConfig(form.font, form.booklet);
        break;
      case KeyF5:
      case KeyF6:
      case KeyF7:
        ApplyPreset(form, key == KeyF5 ? kLinePrinter : key == KeyF6 ? kTimesRoman : kHelvetica);
        DrawFontOptionsScreen(form);
        break;
      default:
        break;
    }
    current = MoveField(current, key, kFontFieldCount);
    if (key == KeyEsc) return;
  }
}

}  // namespace

void ShowFontOptionsScreen(FontOptions& font, const BookletOptions& booklet,
                           const PageGeometry& geometry, const FormActions& actions) {
  PushScreen();
  console::ClrScr();
  DrawFrame(1, 2, 80, 24, 7, "");
  FontForm form{
      font, booklet, geometry, actions, FontOptionsToTexts(font), LinesPerPage(geometry, font)};
  DrawFontOptionsScreen(form);
  RunFontOptionsForm(form);
  // Takes in the edits made since the last conversion; they are kept in font even when F4 never
  // saved them.
  TextsToFontOptions(form.texts, font);
  PopScreen();
}
