// One print job as the run sequence hands it from stage to stage: PrepareJob
// opens its text, the scan records its pages in its run state, the passes
// print from both, and the job is thrown away at the end (a preview builds
// one of its own).
#pragma once

#include "platform/byte_file.h"
#include "settings/settings.h"

struct Job {
  ByteFile text;      // the text to print, open from PrepareJob to the end of the job
  PrintRunState run;  // where its pages begin, the state each begins in, how far it got
};
