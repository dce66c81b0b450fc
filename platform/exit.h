// The end of the program: one chain of end-of-program handlers that runs at
// every end, and the run-time error report. Ending throws ProgramExit, which
// main turns into the exit code, so tests can watch an end without dying.
#pragma once

#include <functional>
#include <string>
#include <string_view>

struct ProgramExit {
  int code;
};

// Adds a handler; handlers run once, the last added first.
void AddExitHandler(std::function<void()> handler);

// Ends the program: runs the handler chain, then throws ProgramExit{code}.
[[noreturn]] void Halt(int code);

// Ends with a message of the program's own (shown again on the terminal
// once it is back), exit code code.
[[noreturn]] void HaltWithMessage(int code, std::string_view message);

// "Runtime error N at PLACE." after the handlers have run (so the terminal is
// back), exit code N.
[[noreturn]] void RunTimeError(int code, std::string_view place);

// The message the last end printed (empty for a plain Halt).
const std::string& LastExitMessage();

// Where the end message goes; stderr unless a test replaces it.
void SetExitMessageSink(std::function<void(const std::string&)> sink);

// For tests: forget every handler and message.
void ResetExitState();

// Run-time error numbers used by the program.
enum RunTimeErrorCode {
  kErrFileNotFound = 2,
  kErrPathNotFound = 3,
  kErrAccessDenied = 5,
  kErrDiskRead = 100,
  kErrDiskWrite = 101,
  kErrFileNotOpen = 103,
  kErrInvalidNumber = 106,
  kErrCriticalBase = 150,  // plus the critical error code
  kErrHeapOverflow = 203,
};
