// The job form: the job options as nine fields on the framed main screen,
// with help, the font options, the text editor, print (F2) and quit (Esc).
#pragma once

#include <string>
#include <string_view>

#include "print/stop.h"
#include "screens/form_actions.h"

// The labels, the field values and the key hints over the frame's inside.
void DrawJobScreen(const JobOptions& options);
// The help page over the form, until Esc.
void ShowJobHelp();
// text 3 columns right of the cursor on its row; the cursor stays put.
void ShowFieldNote(std::string_view text);
// The notice for a file that looks like no text, over a cleared screen: Y
// prints it anyway (true), Esc goes back to the form (false); other keys
// are ignored.
bool PrintAnywayNotice(const std::string& notice);
// The editing loop over settings, until F2 (print: kDone) or Esc (quit:
// kQuit): the fields edit its job options, F3 its font options, F5 its
// booklet options. F4, F3, F5 and F6 do what actions say (F6's preview of
// settings ends the form as F2 does when the user asks there to print).
Stop RunJobScreen(Settings& settings, const FormActions& actions);
