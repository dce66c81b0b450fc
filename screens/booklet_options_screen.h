// The booklet options form (F5 on the job form): the paper the booklet is
// laid out for, the printer's duplex unit and the sheets per signature, with
// a panel of valid selections and a save to the configuration file.
#pragma once

#include "platform/text.h"
#include "screens/form_actions.h"
#include "settings/settings.h"

// The booklet options as the form edits them, while it is open.
struct BookletOptionTexts {
  Text<6> PaperText;            // "SYSTEM", "LETTER" or "A4"
  Text<1> DuplexText;           // "Y" or "N"
  Text<2> SignatureSheetsText;  // 0 to 40
  Text<5> CreepText;            // inches per sheet, 0.000 to 0.020
};

// The whole screen from opening to closing, editing options; the screen
// beneath comes back. Every value left in a field that is valid is kept in
// options, Esc included. F4 saves them with font as actions say.
void ShowBookletOptionsScreen(BookletOptions& options, const FontOptions& font,
                              const FormActions& actions);
