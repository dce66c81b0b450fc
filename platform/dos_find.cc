// Directory search with DOS wildcards. Being written.
#include "platform/dos_files.h"

namespace dosfs {

bool WildcardMatch(std::string_view, std::string_view) { return false; }

int FindFiles(std::string_view, std::vector<DirEntry>* out) {
  out->clear();
  return 18;
}

}  // namespace dosfs
