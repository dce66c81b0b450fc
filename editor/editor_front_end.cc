#include "editor/editor_front_end.h"

// Being written.
void EditFile(std::string_view) {}
