// Which printer names the PDF sink takes; known to the program without the
// module that draws the PDF.
#pragma once

#include <string_view>

namespace render {

// True for a printer name ending in ".pdf", in any case.
inline bool NamesPdf(std::string_view target) {
  if (target.size() < 4 || target.front() == '|') return false;
  std::string_view end = target.substr(target.size() - 4);
  return end[0] == '.' && (end[1] | 0x20) == 'p' && (end[2] | 0x20) == 'd' &&
         (end[3] | 0x20) == 'f';
}

}  // namespace render
