// A test seam for faults a test cannot provoke on a working disk (a
// write-protected or failing medium): the next calls of one kind fail with
// a chosen errno instead of reaching the system.
#pragma once

#include <cstddef>

enum class FileCall { kCreate, kWrite, kRead };

// For tests: the next count calls of the kind fail with err.
void FailFileCallsForTest(FileCall call, int err, int count);
// For tests: no more injected faults.
void ClearFileFaultsForTest();

// True, with errno set, when an injected fault takes the place of the call.
bool InjectedFileFault(FileCall call);

// For tests: a medium with room bytes free. The writes that follow, to files
// and to the printer, together take at most room bytes: the write that
// reaches the limit is cut short and the next one fails with ENOSPC, as on a
// disk that fills up. -1 takes the limit away.
void LimitWriteRoomForTest(long room);

// How many of want bytes the next write may take; 0, with errno ENOSPC,
// when the room is used up. Call before the write and count what it took
// with WriteRoomUsed.
std::size_t InjectedWriteRoom(std::size_t want);
void WriteRoomUsed(std::size_t written);
