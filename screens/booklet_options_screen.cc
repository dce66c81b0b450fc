/*
 * Runs the booklet options form: it draws the fields, lets the user edit one at a time beside a
 * panel of valid selections, and returns on Esc. The form edits texts, not the options themselves;
 * whenever a field is left, its text is converted into the caller's options or replaced by the
 * value in force. The options therefore hold the accepted values at any moment, which is what F4
 * saves and Esc keeps.
 */
#include "screens/booklet_options_screen.h"

#include <array>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/keys.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "ui/field_editor.h"
#include "ui/form.h"
#include "ui/screen_stack.h"

namespace {

constexpr int kFieldCount = 4;
// Fields count from 1, so arrays are indexed with the number less one. The creep field, number 4,
// has no name here and is what TextToOption handles last.
constexpr int kPaperField = 1, kDuplexField = 2, kSheetsField = 3;

// Keys that end the editing of a field and come back to the form's loop. F2 and F5, which are not
// in the set, just beep.
const KeySet BookletExitKeys{KeyTab, KeyEnter, KeyEsc, KeyUp, KeyDown, KeyF4};

using FE = FieldEditing;
using FD = FieldDraw;

// The fields over the texts t.
std::array<FormField, kFieldCount> BookletFields(BookletOptionTexts& t) {
  // A value starts where its label ends: "PAPER SIZE: " is 12 characters from column 5, so the
  // value stands at 17. The widths 6, 1, 2 and 5 match the capacities in BookletOptionTexts and
  // must change with them.
  return {{
      {"PAPER SIZE: ", 5, 5, t.PaperText, 17, 5, 6, FE::Upper, FD::Padded},
      {"DUPLEX UNIT: ", 5, 8, t.DuplexText, 18, 8, 1, FE::Upper, FD::Padded},
      {"SIGNATURE SHEETS: ", 5, 10, t.SignatureSheetsText, 23, 10, 2, FE::Plain, FD::Padded},
      // The label is too long to leave room for the value beside it.
      {"CREEP (inches per sheet):", 5, 13, t.CreepText, 5, 14, 5, FE::Plain, FD::Padded},
  }};
}

// In the order of BookletFields, since ShowPanel picks by field number. Lines have to fit the
// panel window of 37 columns and 15 rows, whose first row stays blank.
const std::array<std::vector<const char*>, kFieldCount> kPanels{{
    {"SYSTEM = the paper the system names", "         (PAPERSIZE, /etc/papersize)",
     "LETTER = 8.5 x 11 inch", "A4     = 210 x 297 mm", "", "The fold is drawn at the centre of",
     "the sheet and each page's text is", "centred on its half.  An A4.Dat",
     "file replaces the page geometry for", "either size."},
    {"Y = the printer's duplex unit", "    prints both sides of each sheet",
     "    in one pass, bound on the short", "    edge; take the stack as it lies.",
     "N = two passes: the fronts, then", "    the backs after you put the",
     "    stack back into the paper tray."},
    {"0 = one booklet of all the sheets", "1 to 40 = sheets per signature.", "",
     "A thick booklet folds badly.  Cut", "into signatures, each signature is",
     "folded on its own; the folded", "signatures are then stacked in",
     "order and stapled or sewn together.", "The last signature takes the rest",
     "of the pages, with the blank pages", "at its end."},
    {"0 = no creep compensation", "0.001 to 0.020 = inches per sheet.", "",
     "Folded, the inner sheets of a", "signature stand out at the fore-edge",
     "and lose outer margin.  Each sheet", "from the outside moves the text of",
     "both its pages this much more toward", "the fold: the second sheet once, the",
     "third twice, and so on.  The fold", "rule and the cover stay.  Office",
     "paper: about 0.003."},
}};

BookletOptionTexts OptionsToTexts(const BookletOptions& b) {
  BookletOptionTexts t;
  t.PaperText = PaperChoiceName(b.Paper);
  t.DuplexText = b.Duplex ? "Y" : "N";
  t.SignatureSheetsText = std::to_string(b.SignatureSheets);
  t.CreepText = CreepText(b.creep);
  return t;
}

// The sheets a text of one or two digits gives; false for any other text.
bool ReadSheets(std::string_view text, int16_t* sheets) {
  if (text.empty()) return false;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  // "41" gives 4 * 10 + 1 = 41 and is refused, while "40" passes. The sum cannot overflow, as the
  // field's text holds two characters at most.
  if (n > kMaxSignatureSheets) return false;
  *sheets = static_cast<int16_t>(n);
  return true;
}

// The field's text into the options; false when it is no valid selection.
bool TextToOption(int field, BookletOptionTexts& t, BookletOptions& b) {
  if (field == kPaperField) return PaperChoiceFromName(t.PaperText.view(), &b.Paper);
  if (field == kDuplexField) {
    // Capitals are enough here because the field is edited with FE::Upper: a typed "y" arrives as
    // "Y". An empty text is refused too.
    if (t.DuplexText != "Y" && t.DuplexText != "N") return false;
    b.Duplex = t.DuplexText == "Y";
    return true;
  }
  if (field == kSheetsField) return ReadSheets(t.SignatureSheetsText.view(), &b.SignatureSheets);
  if (!ParseCreep(t.CreepText.view(), &b.creep)) return false;
  // Shown as it is kept.
  t.CreepText = CreepText(b.creep);
  // Accepting a creep can change its text, so it is drawn again: a typed "0" becomes "0.000".
  DrawFormField(BookletFields(t)[field - 1]);
  return true;
}

// A field left with no valid selection is refused and shows the value in
// force again.
bool LeaveField(int field, BookletOptionTexts& texts, BookletOptions& options) {
  if (TextToOption(field, texts, options)) return true;
  ErrorBeep();
  // Relies on a refused text having left its option unchanged, since the old value is read back
  // from there.
  texts = OptionsToTexts(options);
  DrawFormField(BookletFields(texts)[field - 1]);
  return false;
}

void ShowPanel(int current) {
  console::Window(33, 5, 69, 19);
  console::ClrScr();
  console::WriteLn();
  for (const char* line : kPanels[current - 1]) console::WriteLn(line);
  // Back to the full screen, because the fields are placed by screen coordinates and not by the
  // panel's.
  console::Window(1, 1, 80, 24);
}

void RunBookletOptionsForm(BookletOptionTexts& texts, BookletOptions& options,
                           const FontOptions& font, const FormActions& actions) {
  // Made once for the whole loop: LeaveField assigns new contents to the same texts object, so
  // these fields stay bound to it.
  const auto fields = BookletFields(texts);
  int current = 1;
  DrawFrame(30, 4, 70, 20, 7, "Valid Selections");
  for (;;) {
    ShowPanel(current);
    const uint8_t key = EditFormField(fields[current - 1], BookletExitKeys);
    // Comes before the key is acted on, so F4 and Esc also take in the text just typed. If that
    // text is refused, F4 still saves, with the earlier value.
    const bool valid = LeaveField(current, texts, options);
    if (key == KeyF4) actions.writeConfig(font, options);
    if (key == KeyEsc) return;
    // A refused field stays current. Otherwise the move goes round both ends, Up from field 1
    // leading to 4, and F4 stays put.
    if (valid) current = MoveField(current, key, kFieldCount);
  }
}

// Title, labels, field texts, the system's paper and the key hints.
void DrawBookletOptionsScreen(BookletOptionTexts& texts) {
  console::TextColor(kFormForeground);
  console::TextBackground(kFormBackground);
  WriteAt(33, 2, "BOOKLET OPTIONS");
  const auto fields = BookletFields(texts);
  DrawFormField(fields[0]);
  std::string system = std::string("(System paper: ") +
                       (paper::FromSystem() == paper::Size::kA4 ? "A4" : "LETTER") + ")";
  WriteAt(5, 6, system);
  DrawFormField(fields[1]);
  DrawFormField(fields[2]);
  WriteAt(5, 11, "(0 = one booklet)");
  DrawFormField(fields[3]);
  // The creep value takes columns 5 to 9, so the range follows after one space.
  WriteAt(11, 14, "(0.000 to 0.020)");
  WriteAt(15, 22, "Use arrow keys to edit, F4 to save default options");
  WriteAt(15, 23, "(font and booklet options), ESC Exit.");
}

}  // namespace

void ShowBookletOptionsScreen(BookletOptions& options, const FontOptions& font,
                              const FormActions& actions) {
  // Must come before the screen is cleared, or PopScreen would have nothing of the caller's screen
  // to bring back.
  PushScreen();
  console::ClrScr();
  // The frame's top edge is row 2, where the title also goes, so the frame has to be drawn first.
  DrawFrame(1, 2, 80, 24, 7, "");
  BookletOptionTexts texts = OptionsToTexts(options);
  DrawBookletOptionsScreen(texts);
  RunBookletOptionsForm(texts, options, font, actions);
  PopScreen();
}
