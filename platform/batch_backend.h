// The console backend of a run without a screen: nothing is shown, no
// terminal is touched, and nobody is at a keyboard. A wait for a key gets
// Esc at once (ReadKey's answer when no key comes), so a question meant for
// the screen never holds a batch run; Ctrl-C arrives as an Esc press.
#pragma once

#include <functional>

#include "platform/console_backend.h"

class BatchBackend : public ConsoleBackend {
 public:
  // Runs at every look at the keyboard, for a progress display.
  void SetPollHook(std::function<void()> hook) { poll_hook_ = std::move(hook); }

  void FetchKeys(std::deque<uint8_t>& queue, int timeout_ms) override;
  void Present(const Screen&, uint16_t) override {}
  void Bell() override {}
  void Sound(int) override {}
  void NoSound() override {}
  // Really waits, since the program paces the printer with delays; Ctrl-C
  // ends the wait.
  void Delay(int ms) override;
  uint8_t LockFlags() override { return 0; }

 private:
  std::function<void()> poll_hook_;
};

// True when standard error is a terminal, where progress can be a bar.
bool StandardErrorIsTerminal();
