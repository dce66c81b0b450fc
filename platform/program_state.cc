#include "platform/program_state.h"

#include <vector>

namespace {

std::vector<void (*)()>& Resets() {
  static std::vector<void (*)()> resets;
  return resets;
}

}  // namespace

void RegisterStateReset(void (*reset)()) { Resets().push_back(reset); }

void ResetProgramState() {
  // A reset may touch a state registered for the first time meanwhile: by
  // index, so that one runs too.
  auto& resets = Resets();
  for (std::size_t i = 0; i < resets.size(); ++i) resets[i]();
}
