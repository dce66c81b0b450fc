// The file picker: a directory listing of the files a mask matches.
#pragma once

#include <string>
#include <string_view>

// The chosen file's name (the real name, with the mask's directory part), or
// empty when nothing matched or the user pressed Esc.
std::string PickFile(std::string_view mask);
