// The user's terminal (/dev/tty) for the few questions a run without a
// screen must put to a person: turning the stack, a printer fault. It is
// there even when standard input and output are pipes, and missing under
// cron, setsid or a CI job.
#pragma once

#include <string_view>

class TtyPrompt {
 public:
  TtyPrompt() = default;
  ~TtyPrompt();
  TtyPrompt(const TtyPrompt&) = delete;
  TtyPrompt& operator=(const TtyPrompt&) = delete;

  // False when the process has no terminal.
  bool Open();
  // Writes the question and waits for Enter; false on Ctrl-C or when the
  // terminal goes away.
  bool WaitForEnter(std::string_view question);
  // Writes the question and reads one key without echo; 0 on Ctrl-C or
  // when the terminal goes away.
  char ReadKey(std::string_view question);

 private:
  void Say(std::string_view text);
  int fd_ = -1;
};

// True when the process has a terminal to ask on.
bool HaveTty();
