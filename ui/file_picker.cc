#include "ui/file_picker.h"

// Being written: until then nothing is ever picked.
std::string PickFile(std::string_view) { return {}; }
