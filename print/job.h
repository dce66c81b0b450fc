// One print job as the run sequence hands it from stage to stage: PrepareJob
// copies the settings into it, derives what follows from them and opens its
// text, the scan records its pages in its run state, the passes print from
// all of it, and the job is thrown away at the end (a preview builds one of
// its own). The escape commands change the job's font, never the settings.
#pragma once

#include "platform/byte_file.h"
#include "settings/settings.h"

struct Job {
  JobOptions options;  // the job form's choices; the title question may set the title
  FontOptions font;    // the font in force, as the escape commands and page records set it
  BookletOptions booklet;
  PageGeometry geometry;  // the geometry of the job's paper
  DerivedFlags derived;
  ByteFile text;      // the text to print, open from PrepareJob to the end of the job
  PrintRunState run;  // where its pages begin, the state each begins in, how far it got
};
