/*
 * Plays a script of key presses to the program and records its delays. Presses queue up in order,
 * and FetchKeys hands out one press per call at most.
 */
#include "platform/headless_backend.h"

void HeadlessBackend::Press(uint8_t code) { script_.push_back({{code}, -1}); }

void HeadlessBackend::PressExtended(uint8_t scan) { script_.push_back({{0, scan}, -1}); }

void HeadlessBackend::Type(std::string_view text) {
  for (char c : text) Press(static_cast<uint8_t>(c));
}

void HeadlessBackend::PressAfterPolls(long polls, uint8_t code) {
  script_.push_back({{code}, polls_ + polls});
}

void HeadlessBackend::FetchKeys(std::deque<uint8_t>& queue, int timeout_ms) {
  if (timeout_ms == 0) {
    ++polls_;
    // A poll looks only at the front press, so one meant for waits holds back those behind it.
    // With 5 polls done, PressAfterPolls(3, code) shows at poll 8.
    if (!script_.empty() && script_.front().after_polls >= 0 &&
        polls_ >= script_.front().after_polls) {
      for (uint8_t b : script_.front().bytes) queue.push_back(b);
      script_.pop_front();
    }
    return;
  }
  if (script_.empty()) throw KeyScriptExhausted{};
  for (uint8_t b : script_.front().bytes) queue.push_back(b);
  script_.pop_front();
}

void HeadlessBackend::Delay(int ms) {
  delays.push_back(ms);
  // Only the first delay after a tone becomes its length.
  if (!tones.empty() && tones.back().ms == 0) tones.back().ms = ms;
}
