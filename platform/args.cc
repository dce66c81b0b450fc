#include "platform/args.h"

namespace {
std::vector<std::string>& Args() {
  static std::vector<std::string> args;
  return args;
}
}  // namespace

void SetArgs(std::vector<std::string> args) { Args() = std::move(args); }
int ParamCount() { return static_cast<int>(Args().size()); }
std::string ParamStr(int i) {
  if (i < 1 || i > ParamCount()) return {};
  return Args()[static_cast<std::size_t>(i - 1)];
}
