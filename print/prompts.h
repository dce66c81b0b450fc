// The two console screens around the manual duplex printing: how to put the
// printed stack back for the back pass, and how to assemble the booklet.
#pragma once

// Writes the re-feed instructions into the console window and returns; the
// run then waits for Enter or Esc.
void ShowRefeedInstructions();
// Writes the assembly instructions, waits for one key press (both bytes of an
// extended key), and sets the console window back to the whole screen.
void ShowCompletionScreen();
