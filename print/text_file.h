// The text file being printed: opened once per job, read byte by byte by
// the line reader, positioned page by page by the print passes.
#pragma once

#include <string>
#include <string_view>

#include "platform/byte_file.h"
#include "print/job.h"

// Opens name (whole) as the job's text; false for an empty name or a file
// that cannot be opened, with *why, when given, the system's reason for a
// name that is not empty. Whether the text is read as UTF-8 is kept in the
// job's utf8Text, whether it is printed in UTF-8 (a UTF-8 text on a route
// drawn as PDF) in its utf8Output.
// A text longer than a block is read for its encoding only as far as its
// first block: utf8Text is then what that block says, and
// DecideTextEncoding reads the rest.
bool OpenTextFile(Job& job, std::string_view name, std::string* why = nullptr);
// Reads what OpenTextFile left unread of the job's text for its encoding;
// true when the whole text is read otherwise than its first block said
// (utf8Text and utf8Output are then set anew, and a scan made with the old
// ones is wrong).
bool DecideTextEncoding(Job& job);
// Whether the job's text is still the version that was opened and counted
// (the same file, size and time of change; with digest, the same bytes). A
// renamed or deleted file is still the open one.
bool TextStillAsCounted(const Job& job, bool digest);
// Whether text is at its end: at the end of the file, or before nothing but
// the Ctrl-Z that closes it, which is then read.
bool TextFileAtEnd(ByteFile& text);
// Closes the text file when it is open.
void CloseTextFile(ByteFile& text);
