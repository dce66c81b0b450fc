// F4 on the job screen: the text in the full-screen editor.
#pragma once

#include <string_view>

void EditFile(std::string_view name);
