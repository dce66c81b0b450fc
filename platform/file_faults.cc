/*
 * Holds a countdown of forced errors for each kind of call and a byte budget for writes, both in
 * globals that last until cleared.
 */
#include "platform/file_faults.h"

#include <errno.h>

namespace {
struct Fault {
  int err = 0;
  int count = 0;
};
Fault g_faults[3];
long g_room = -1;  // bytes the medium still takes; -1 no limit
}  // namespace

void FailFileCallsForTest(FileCall call, int err, int count) {
  g_faults[static_cast<int>(call)] = {err, count};
}

void ClearFileFaultsForTest() {
  for (Fault& f : g_faults) f = {};
  LimitWriteRoomForTest(-1);
}

bool InjectedFileFault(FileCall call) {
  Fault& f = g_faults[static_cast<int>(call)];
  if (f.count <= 0) return false;
  --f.count;
  errno = f.err;
  return true;
}

void LimitWriteRoomForTest(long room) { g_room = room; }

std::size_t InjectedWriteRoom(std::size_t want) {
  if (g_room < 0) return want;
  if (g_room == 0) errno = ENOSPC;
  // With room 10 and want 16 this gives 10; once those are counted, the next call gives 0.
  return want < static_cast<std::size_t>(g_room) ? want : static_cast<std::size_t>(g_room);
}

void WriteRoomUsed(std::size_t written) {
  // Capped at the room left, because a negative value would mean no limit.
  if (g_room > 0) g_room -= static_cast<long>(written < static_cast<std::size_t>(g_room) ? written : g_room);
}
