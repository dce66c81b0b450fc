// A console backend for tests: scripted key presses, and tones, bells and
// delays recorded instead of sounded or slept.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console_backend.h"

// Thrown into the program when it waits for a key the script does not have
// (with or without a time limit), so a test that forgot a key fails instead
// of hanging.
struct KeyScriptExhausted {};

class HeadlessBackend : public ConsoleBackend {
 public:
  struct Tone {
    int hz;  // 0 for silence
    int ms;  // the delay that followed, 0 when none
  };

  // One key press: a character code, or 0 and a scan code.
  void Press(uint8_t code);
  void PressExtended(uint8_t scan);
  // Each character of text as one key press.
  void Type(std::string_view text);
  // Presses that a poll of the keyboard can see only after that many polls
  // (the print engine polls once per byte); waits see them at once.
  void PressAfterPolls(long polls, uint8_t code);

  void FetchKeys(std::deque<uint8_t>& queue, int timeout_ms) override;
  void Present(const Screen&, uint16_t) override { ++presents; }
  void Bell() override { ++bells; }
  void Sound(int hz) override { tones.push_back({hz, 0}); }
  void NoSound() override { tones.push_back({0, 0}); }
  void Delay(int ms) override;
  uint8_t LockFlags() override { return lock_flags; }
  bool ThrottlePolls() const override { return false; }
  // Records what a terminal with 10 x 20 pixel cells would be sent.
  void SetPicture(const PictureOverlay* picture) override {
    pictures.push_back(picture ? picture->show(10, 20) : std::string());
  }

  bool KeysLeft() const { return !script_.empty(); }
  long Polls() const { return polls_; }

  int bells = 0;
  int presents = 0;
  std::vector<Tone> tones;
  std::vector<int> delays;
  uint8_t lock_flags = 0;
  // Each picture shown, in order; an empty one where a picture was taken away.
  std::vector<std::string> pictures;

 private:
  struct Press_ {
    std::vector<uint8_t> bytes;
    long after_polls;  // -1: only for waits
  };
  std::deque<Press_> script_;
  long polls_ = 0;
};
