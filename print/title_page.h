// The title page: the booklet's cover, printed on a sheet of its own after
// the back pass, with the title framed near the top of the right half.
#pragma once

#include "print/job.h"

// Asks for a title on the console when none was given (any answer but "Y"
// prints nothing), then prints the title page of the job whose state run is
// (its symbol set; run.coverPrinted is set). The printer reset that the run
// sends next prints the sheet.
void PrintTitlePage(Job& job);
