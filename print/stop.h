// Why a stage of a job stopped, as each stage returns it, and the check the
// stages ask between lines whether the user wants the job stopped.
#pragma once

#include <functional>

enum class Stop {
  kDone,         // the stage did all it had to
  kEsc,          // the user pressed Esc (reading the text or waiting for the printer)
  kTextChanged,  // the text is no longer the version its pages were counted in
  kQuit,         // the user quit from a form without printing
  kFault,        // the printer failed and the job was given up
};

// Asked between output lines: true when the job is to stop there.
using CancelCheck = std::function<bool()>;
