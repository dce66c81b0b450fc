#include "printer/soft_font.h"

// Being written.
void LoadSoftFonts(std::string_view) {}
