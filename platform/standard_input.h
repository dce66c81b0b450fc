// A text read from standard input ("-"): the passes read the text again,
// page by page, and a pipe cannot go back, so it is kept first.
#pragma once

#include <cstdint>
#include <string>

// The name the kept text opens by.
inline constexpr char kStandardInputName[] = "/dev/stdin";

// Copies standard input into a private temporary file (mode 0600, in
// $TMPDIR or /tmp) that then stands in its place as descriptor 0. The file
// is removed from its directory at once, so it goes whenever the program
// ends. False with *why in the system's words; *size is the bytes kept.
bool KeepStandardInput(std::string* why, uint64_t* size);
