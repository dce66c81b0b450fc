// What the sinks on file descriptors share: a write that never waits, the
// critical error a failed write stands for, and the words for where it failed.
#pragma once

#include <cstddef>
#include <string>

#include "sink/printer_sink.h"

namespace printer {

// Writes what fd takes now of data, at most one pipe buffer's worth so that
// a write never blocks: the count written, 0 when fd has no room, -1 with
// errno set.
long WriteIfRoom(int fd, const char* data, std::size_t size);

// The critical error a failed write with errno err stands for, or -1 when
// the user cannot fix it; file tells a disk from a printer.
int CriticalCodeForWrite(int err, bool file);

// A write fault: the critical code for err (or run-time error 101 when
// there is none), the errno text as the reason, and the place.
Fault WriteFault(int err, bool file, const std::string& place);

// Where a fault happened, as the run-time error report names it: "opening
// the printer PATH (REASON)" and "writing to the printer LPT1 (PATH: REASON)".
std::string OpeningPlace(const std::string& path, const std::string& reason);
std::string WritingPlace(const std::string& path, const std::string& reason);

}  // namespace printer
