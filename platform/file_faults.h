// A test seam for faults a test cannot provoke on a working disk (a
// write-protected or failing medium): the next calls of one kind fail with
// a chosen errno instead of reaching the system.
#pragma once

enum class FileCall { kCreate, kWrite, kRead };

// For tests: the next count calls of the kind fail with err.
void FailFileCallsForTest(FileCall call, int err, int count);
// For tests: no more injected faults.
void ClearFileFaultsForTest();

// True, with errno set, when an injected fault takes the place of the call.
bool InjectedFileFault(FileCall call);
