// The command line: the file to print, title words, and "/" switches.
#pragma once

// Gives the job texts their start values from the command-line arguments:
// argument 1 is the file to print; later arguments beginning with "/" hold
// option letters (C copies, D date, F file name, P no page numbers, W no
// hole-punch margin), the others are words of the title.
void ParseCommandLine();
