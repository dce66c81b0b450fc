/*
 * Writes two kinds of help text over the font options form, using console windows whose
 * coordinates start at their own top left corner. The panel is drawn again for whichever field is
 * current and stays on the screen, while the key list saves the screen, waits for a key and puts
 * the screen back. Both leave the window at full size, because the form places its fields by
 * whole-screen coordinates.
 */
#include "screens/font_options_panels.h"

#include <array>
#include <vector>

#include "platform/console.h"
#include "platform/keys.h"
#include "ui/form.h"
#include "ui/screen_stack.h"

namespace {

// The "Valid Selections" panel of each field.
const std::array<std::vector<const char*>, kFontFieldCount> kPanels{{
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

}  // namespace

// current must be in range, as it indexes kPanels unchecked: field 1 reads entry 0.
void ShowFontPanel(int current) {
  console::Window(33, 5, 69, 19);
  // Clears the previous field's text, which may be longer than the new one.
  console::ClrScr();
  // The typeface list has 15 lines for the window's 15 rows, 5 to 19, and must start at the top;
  // the shorter panels begin one row lower.
  if (current != 1) console::WriteLn();
  const auto& lines = kPanels[current - 1];
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A line feed after the 15th typeface would scroll the window and lose " 0 = Line Printer"
    // from the top.
    if (current == 1 && i + 1 == lines.size())
      console::Write(lines[i]);
    else
      console::WriteLn(lines[i]);
  }
  console::Window(1, 1, 80, 24);
}

void ShowFontFunctionKeys() {
  PushScreen();
  DrawFrame(20, 5, 60, 13, 7, "Function Keys");
  console::Window(21, 6, 59, 12);
  // Clears the whole inside of the frame before the window narrows; columns 21 to 24 then stay
  // blank as a left margin.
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
    // Compares addresses, not characters, to find the last of seven lines. They fill rows 6 to 12,
    // so a line feed there would scroll.
    if (line != kLines[6])
      console::WriteLn(line);
    else
      console::Write(line);
  }
  // The key just closes the box; its value is dropped and does not reach the form.
  ReadKeyPress();
  PopScreen();
  console::Window(1, 1, 80, 24);
}
