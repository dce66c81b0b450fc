#include "screens/font_options_screen.h"

#include <array>
#include <cstdio>
#include <vector>

#include "platform/console.h"
#include "printer/soft_font.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "ui/field_editor.h"
#include "ui/form.h"
#include "ui/screen_stack.h"

FontOptionTexts fontOptionTexts;

namespace {

constexpr int kFieldCount = 12;
constexpr int kLinesPerInchField = 7;

const KeySet FontExitKeys{KeyTab, KeyEnter, KeyEsc, KeyUp, KeyDown, KeyF1,
                          KeyF3,  KeyF4,    KeyF5,  KeyF6, KeyF7};

using FE = FieldEditing;
using FD = FieldDraw;

const std::array<FormField, kFieldCount>& FontFields() {
  FontOptionTexts& t = fontOptionTexts;
  FontOptions& f = fontOptions;
  static const std::array<FormField, kFieldCount> fields{{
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
  return fields;
}

// The "Valid Selections" panel of each field.
const std::array<std::vector<const char*>, kFieldCount> kPanels{{
    {" 0 = Line Printer", " 3 = Courier", " 4 = Helvetica", " 5 = Times Roman",
     " 6 = Letter Gothic", " 8 = Prestige", "11 = Presentations", "17 = Optima",
     "18 = ITC Garamond", "19 = Cooper Black", "20 = Coronet Bold", "21 = Broadway",
     "22 = Bauer Bodoni Blk Cond.", "23 = Century Schoolbook", "24 = University Roman"},
    {"0 = Fixed", "1 = Proportional"},
    {"Pitch in characters / inch", "", "Valid for fixed spaced fonts"},
    {"Point size", "", "Only valid for proportional", "fonts."},
    {"0 = Upright", "1 = Italic", "", "Must be available in the ", "selected font."},
    {"0 = Normal", "3 = Bold", "", "Must be available in the", "selected font."},
    {"Lines per inch.  Must be", "adjusted appropriately for", "point size.  9 lpi will work",
     "for LinePrinter but most others", "require 5 to 8.  Decimal", "fractions (ie 5.5) ok."},
    {"Maximum allowed characters per", "line.  Extra characters will be",
     "lost unless WRAP option is \"Y\".", "", "Wrapped lines will be preceded", "by \"--->\".", "",
     "This is useful for files with", "very long lines but such files",
     "should be edited by your word", "processor to the appropriate", "limit for best appearance."},
    {"Wrap = \"Y\" prevents long lines ", "from being truncated.  Use your",
     "word processor to adjust lines to", "less than or equal to the selected",
     "line length for best appearance."},
    {"This character is used to \"escape\"", "and allow you to readjust your",
     "printer while printing a document.", "If you need to print the escape",
     "character in you document,  use", "it twice (ie \"\\\\\")."},
    {"Enter the Drive:\\directory where", "your soft fonts are located, as",
     "well as the \"wildcard\" mask for", "landscape fonts.  Use \"*\" and \"?\"",
     "as you would in a DOS DIR command.", "HP landscape fonts have an \"L\" as",
     "the last letter of the file", "extension.", "Default: C:\\FONTS\\*.??L", "",
     "There should be no spaces between", "characters in this line."},
    {"Default is \"1\".  There is no error", "correction for this field.  However,",
     "this should be an ODD number for", "the page numbers to print in a",
     "normal fashion.  If you wish to have", "this number follow another document",
     "created by quirette, the number less", "one should be evenly divisible by 4.",
     "(n-1)/4 = whole number."},
}};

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

WriteConfigFn writeConfig = nullptr;
LoadSoftFontsFn loadSoftFonts = nullptr;

void ApplyPreset(const Preset& p) {
  FontOptionTexts& t = fontOptionTexts;
  t.TypefaceText = p.typeface;
  t.SpacingText = p.spacing;
  if (p.pitch) t.PitchText = p.pitch;
  if (p.height) t.HeightText = p.height;
  t.ItalicsText = "0";
  t.WeightText = "0";
  t.LinesPerInchText = p.linesPerInch;
  derived.linesPerPage = static_cast<int16_t>(p.linesPerPage);
  t.MaxCharsPerLineText = p.maxCharsPerLine;
}

// Row 12. Padded, so that a shorter number leaves nothing of a longer one.
void ShowLinesPerPage() {
  std::string text = "(Lines / Pg: " + std::to_string(derived.linesPerPage) + ")";
  text.resize(20, ' ');
  WriteAt(5, 12, text);
}

void ShowPanel(int current) {
  console::Window(33, 5, 69, 19);
  console::ClrScr();
  if (current != 1) console::WriteLn();
  const auto& lines = kPanels[current - 1];
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (current == 1 && i + 1 == lines.size())
      console::Write(lines[i]);
    else
      console::WriteLn(lines[i]);
  }
  console::Window(1, 1, 80, 24);
}

void ShowFunctionKeys() {
  PushScreen();
  DrawFrame(20, 5, 60, 13, 7, "Function Keys");
  console::Window(21, 6, 59, 12);
  console::ClrScr();
  console::Window(25, 6, 59, 12);
  static constexpr const char* kLines[] = {"F1 = HELP",
                                           "F2 = CONTINUE",
                                           "F3 = LOAD SOFT FONTS",
                                           "F4 = SAVE SELECTIONS TO DISK",
                                           "F5 = LINE PRINTER MODE",
                                           "F6 = TIMES ROMAN MODE",
                                           "F7 = HELVETICA MODE"};
  for (const char* line : kLines) {
    if (line != kLines[6])
      console::WriteLn(line);
    else
      console::Write(line);
  }
  if (console::ReadKey() == 0) console::ReadKey();
  PopScreen();
  console::Window(1, 1, 80, 24);
}

void LoadFonts() {
  PushScreen();
  DrawFrame(1, 1, 80, 23, 7, "SOFT FONTS");
  (loadSoftFonts ? loadSoftFonts : LoadSoftFonts)(fontOptions.SoftFontMask.view());
  PopScreen();
}

std::string LinesPerInchText(double lpi) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%3.1f", lpi);
  return buf;
}

// Field 7 was left: the lines per page follow at once.
void LinesPerInchLeft() {
  if (!TextsToFontOptions()) {
    // Not a usable line spacing: the value in force stays, and the field shows it.
    ErrorBeep();
    Text<3>& text = fontOptionTexts.LinesPerInchText;
    text = LinesPerInchText(fontOptions.LinesPerInch);
    const FormField& field = FontFields()[kLinesPerInchField - 1];
    WriteAt(field.col, field.row, text.str() + RepeatChar(' ', field.width - int(text.size())));
  }
  ComputeLinesPerPage();
  ShowLinesPerPage();
}

// A whole decimal number of digits only, or nothing.
bool ReadWhole(std::string_view s, int& value) {
  if (s.empty()) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    if (v > 32767) return false;
  }
  value = v;
  return true;
}

// Digits with at most one point among them ("12." and ".5" included).
bool ReadDecimal(std::string_view s, double& value) {
  double whole = 0, scale = 1;
  bool point = false, digit = false;
  for (char c : s) {
    if (c == '.') {
      if (point) return false;
      point = true;
    } else if (c >= '0' && c <= '9') {
      digit = true;
      if (point) {
        scale /= 10;
        whole += (c - '0') * scale;
      } else {
        whole = whole * 10 + (c - '0');
      }
    } else {
      return false;
    }
  }
  if (!digit) return false;
  value = whole;
  return true;
}

int16_t WholeNumber(std::string_view text) {
  int v = 0;
  return static_cast<int16_t>(ReadWhole(StripToNumber(text), v) ? v : 0);
}

}  // namespace

void SetFontScreenActionsForTest(WriteConfigFn write, LoadSoftFontsFn load) {
  writeConfig = write;
  loadSoftFonts = load;
}

std::string StripToNumber(std::string_view text) {
  std::size_t start = text.find_first_of("0123456789.");
  if (start == std::string_view::npos) return "0";
  return std::string(text.substr(start));
}

void FontOptionsToTexts() {
  FontOptions& f = fontOptions;
  FontOptionTexts& t = fontOptionTexts;
  t.TypefaceText = std::to_string(f.Typeface);
  t.SpacingText = std::to_string(f.Spacing);
  t.PitchText = std::to_string(f.Pitch);
  t.HeightText = std::to_string(f.Height);
  t.ItalicsText = std::to_string(f.Italics);
  t.WeightText = std::to_string(f.Weight);
  t.LinesPerInchText = LinesPerInchText(f.LinesPerInch);
  t.EscapeCharText = f.EscapeChar;
  t.MaxCharsPerLineText = std::to_string(f.MaxCharsPerLine);
  t.StartingPageNumText = std::to_string(f.StartingPageNum);
}

bool TextsToFontOptions() {
  FontOptions& f = fontOptions;
  const FontOptionTexts& t = fontOptionTexts;
  f.Typeface = WholeNumber(t.TypefaceText);
  f.Spacing = WholeNumber(t.SpacingText);
  f.Pitch = WholeNumber(t.PitchText);
  f.Height = WholeNumber(t.HeightText);
  f.Italics = WholeNumber(t.ItalicsText);
  f.Weight = WholeNumber(t.WeightText);
  f.MaxCharsPerLine = WholeNumber(t.MaxCharsPerLineText);
  f.StartingPageNum = WholeNumber(t.StartingPageNumText);
  f.EscapeChar = t.EscapeCharText;
  // A spacing of 0 lines per inch would give pages of no lines at all.
  double lpi = 0;
  if (!ReadDecimal(StripToNumber(t.LinesPerInchText), lpi) || lpi <= 0) return false;
  f.LinesPerInch = lpi;
  return true;
}

void DrawFontOptionsScreen() {
  console::TextColor(kFormForeground);
  console::TextBackground(kFormBackground);
  WriteAt(30, 2, "DEFAULT FONT OPTIONS");
  const auto& fields = FontFields();
  for (int i = 0; i < kFieldCount; ++i) {
    DrawFormField(fields[i]);
    if (i + 1 == kLinesPerInchField) ShowLinesPerPage();
  }
  WriteAt(15, 22, "Use arrow keys to edit, F1 function keys, F3 Load");
  WriteAt(15, 23, "soft fonts, F4 to save default options, ESC Exit.");
}

void RunFontOptionsForm() {
  int current = 1;
  DrawFrame(30, 4, 70, 20, 7, "Valid Selections");
  for (;;) {
    ShowPanel(current);
    uint8_t key = EditFormField(FontFields()[current - 1], FontExitKeys);
    if (current == kLinesPerInchField) LinesPerInchLeft();
    switch (key) {
      case KeyF1:
        ShowFunctionKeys();
        break;
      case KeyF3:
        LoadFonts();
        break;
      case KeyF4:
        TextsToFontOptions();
        (writeConfig ? writeConfig : WriteConfigFile)();
        break;
      case KeyF5:
      case KeyF6:
      case KeyF7:
        ApplyPreset(key == KeyF5 ? kLinePrinter : key == KeyF6 ? kTimesRoman : kHelvetica);
        DrawFontOptionsScreen();
        break;
      default:
        break;
    }
    current = MoveField(current, key, kFieldCount);
    if (key == KeyEsc) return;
  }
}

void ShowFontOptionsScreen() {
  PushScreen();
  console::ClrScr();
  DrawFrame(1, 2, 80, 24, 7, "");
  FontOptionsToTexts();
  DrawFontOptionsScreen();
  RunFontOptionsForm();
  TextsToFontOptions();
  PopScreen();
}
