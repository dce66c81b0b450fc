// The command line: the file to print, title words, and "/" switches.
#pragma once

#include <string>
#include <string_view>

// Gives the job texts their start values from the command-line arguments:
// argument 1 is the file to print; later arguments beginning with "/" hold
// option letters (C copies, D date, F file name, P no page numbers, W no
// hole-punch margin), the others are words of the title.
void ParseCommandLine();
// "--preview" came before the file: the program opens in the preview.
bool PreviewAtStart();

// True for an argument that a Unix user means as an option: "--" and
// anything after it, or "-" and a letter. "-" alone and "-1" are words.
bool LooksLikeUnixOption(std::string_view arg);

// The "/" switch the user most likely meant by a Unix option ("-c2" is
// "/C2", "-fd" is "/FD"), or "/C2" as an example when it names none.
std::string SwitchExample(std::string_view option);
