// The two console screens around the printing: how to put the printed stack
// back for the back pass, and how to assemble the booklet.
#pragma once

#include <string>
#include <vector>

#include "print/job.h"

// "N characters print as a close form or ?" for the characters of a job's
// UTF-8 text the printer's symbol set lacks (counted in run); empty when
// there are none.
std::string ReplacedCharactersNote(const Job& job);
// Writes the re-feed instructions into the console window and returns; the
// run then waits for Enter or Esc.
void ShowRefeedInstructions(const Job& job);
// Writes the assembly instructions (print/completion_text.h), waits for one key press (both bytes
// of an extended key), and sets the console window back to the whole screen.
void ShowCompletionScreen(const Job& job);
