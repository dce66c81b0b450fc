// Which printer names the CUPS sink takes; known to the program without the
// module that speaks to CUPS.
#pragma once

#include <string_view>

namespace cups {

inline constexpr std::string_view kTargetPrefix = "cups:";

// True for a QUIRETTE_LPT1 value that names a CUPS destination ("cups:...").
inline bool ClaimsTarget(std::string_view target) { return target.starts_with(kTargetPrefix); }

}  // namespace cups
