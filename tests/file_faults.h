// Faults a test cannot provoke on a working disk (a write-protected or
// failing medium, a disk that fills up), put in place through the FileCalls
// seam: the next calls of one kind fail with a chosen errno.
#pragma once

enum class FileCall { kCreate, kWrite, kRead };

// The next count calls of the kind fail with err.
void FailFileCallsForTest(FileCall call, int err, int count);
// No more injected faults, and no limit on the room.
void ClearFileFaultsForTest();

// A medium with room bytes free. The writes that follow, to files and to
// the printer file, together take at most room bytes: the write that
// reaches the limit is cut short and the next one fails with ENOSPC, as on
// a disk that fills up. -1 takes the limit away.
void LimitWriteRoomForTest(long room);
