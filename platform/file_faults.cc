#include "platform/file_faults.h"

#include <errno.h>

namespace {
struct Fault {
  int err = 0;
  int count = 0;
};
Fault g_faults[3];
}  // namespace

void FailFileCallsForTest(FileCall call, int err, int count) {
  g_faults[static_cast<int>(call)] = {err, count};
}

void ClearFileFaultsForTest() {
  for (Fault& f : g_faults) f = {};
}

bool InjectedFileFault(FileCall call) {
  Fault& f = g_faults[static_cast<int>(call)];
  if (f.count <= 0) return false;
  --f.count;
  errno = f.err;
  return true;
}
