// One print pass: one side of every sheet of the booklet.
#pragma once

// Prints the front sides while printRun.frontPass is true, else the back
// sides (last sheet first with SERIES II, which stacks face down). Each side
// is its left page, its right page, then a form feed. Returns as soon as Esc
// is found; a side left half printed gets no form feed.
void PrintPass();
