// The words of the completion screen: for paper, how the printed stack lies
// and how to fold it, as one booklet or in signatures, and where the cover
// is; for an output that only holds the run (a regular file, a PDF), what it
// holds and how to print it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "print/job.h"

// The lines for the job just printed, from its sheet table (in run), the
// booklet options, the cover and the output's kind.
std::vector<std::string> CompletionLines(const Job& job);

// How to fold signatures of sheetsEach sheets (the last holding the rest of
// sheetCount), sheet by sheet from the top of the stack, in lines that fit
// the screen.
std::vector<std::string> SignatureLines(int signatures, int sheetsEach, int sheetCount);

// A word as a POSIX shell reads it back unchanged: as it is when it holds
// only characters the shell leaves alone, else in single quotes.
std::string ShellQuoted(std::string_view word);
