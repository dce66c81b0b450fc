/*
 * Holds the argument list in module state, which SetArgs replaces whole and the two readers look
 * up afresh on each call.
 */
#include "platform/args.h"

#include "platform/program_state.h"

namespace {
struct ArgsState {
  std::vector<std::string> args;  // the command line without the program name
};
std::vector<std::string>& Args() { return ModuleState<ArgsState>().args; }
}  // namespace

void SetArgs(std::vector<std::string> args) { Args() = std::move(args); }
int ParamCount() { return static_cast<int>(Args().size()); }
std::string ParamStr(int i) {
  // With two arguments, 0 and 3 both stop here, so the index below stays within 0 to 1.
  if (i < 1 || i > ParamCount()) return {};
  return Args()[static_cast<std::size_t>(i - 1)];
}
