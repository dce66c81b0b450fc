// What a terminal description must offer for the 80 x 25 screen to show.
#pragma once

// What the terminal type (nullptr: $TERM) lacks that the forms need, in
// words naming the capability, or nullptr when nothing is missing. An
// unknown type is not judged here (starting the terminal refuses it).
const char* MissingTerminalCapability(const char* term, int fd);
