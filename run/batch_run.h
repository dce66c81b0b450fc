// The whole job without the screen (-b): for scripts, pipes, cron and
// machines without a terminal. No ncurses is started and TERM does not
// matter; notices, progress and errors go to standard error.
#pragma once

// The exit codes of a batch run beside the run-time error numbers.
constexpr int kExitRefused = 3;        // the job was refused: nothing printed
constexpr int kExitInterrupted = 130;  // Ctrl-C stopped the job, as Esc stops it

// Runs the job on the command line already set (platform/args.h) and
// returns its exit code.
int RunBatch();
