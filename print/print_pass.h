// One print pass: one side of every sheet of the booklet, or with the duplex
// unit both sides of every sheet.
#pragma once

#include "print/job.h"
#include "print/stop.h"

// Prints the job's front sides while its frontPass is true, else the back
// sides (last sheet first with SERIES II, which stacks face down); with the
// duplex unit chosen, each sheet's front and then its back, in the back
// sides' order. Each side is its left page, its right page, then a form
// feed. Returns kEsc as soon as Esc is read between lines or stops a wait
// for the printer (a side left half printed gets no form feed), and
// kTextChanged before a page of a text no longer as it was counted.
Stop PrintPass(Job& job);
