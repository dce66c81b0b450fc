// The command line: the file to print, title words, "/" switches and the
// GNU options (run/options.h).
#pragma once

#include "settings/settings.h"

// Gives the job texts of settings their start values from the command-line arguments.
// The GNU options are taken out first, wherever they stand; of the rest the
// first is the file to print, later ones beginning with "/" hold switch
// letters (C copies, D date, F file name, P no page numbers, W no hole-punch
// margin, ...), the others are words of the title. The options then set
// what they name, over the switches and the settings files.
void ParseCommandLine(Settings& settings);
// "--preview": the program opens in the preview.
bool PreviewAtStart();
