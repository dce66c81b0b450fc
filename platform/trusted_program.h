// A program of our own that the program runs (the PDF helper) is run only
// from where no other user could have put it or could swap it: the file and
// every directory above it belong to the user or to root, and none of them
// is writable by anyone else (a sticky directory such as /tmp is fine, since
// nobody else can replace what is in it).
#pragma once

#include <string>

// The program named by path with its links followed, in *real; false with
// *why saying, in words for the user, why it may not be run.
bool TrustedProgram(const std::string& path, std::string* real, std::string* why);

// The directory of the running program, with a trailing "/"; empty when the
// system does not say.
std::string OwnDirectory();
