// Shared by the fuzz targets: a console whose keyboard is the fuzzer's
// bytes, a hook that checks invariants at every wait, a reader that splits
// one input into parts, and the start-up state for each run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/headless_backend.h"

// Reports a broken invariant and aborts, which libFuzzer records as a crash.
void FuzzCheck(bool ok, const char* what);

// Splits an input into values; past its end every value reads as 0 or empty.
class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  int16_t Int16() {
    uint16_t lo = Byte();
    return static_cast<int16_t>(lo | (Byte() << 8));
  }
  // A length byte, then that many bytes.
  std::string Text(std::size_t max = 255) {
    std::size_t n = Byte();
    if (n > max) n = max;
    return Bytes(n);
  }
  std::string Bytes(std::size_t n) {
    if (n > size_ - pos_) n = size_ - pos_;
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
  }
  std::string Rest() { return Bytes(size_ - pos_); }
  bool Done() const { return pos_ >= size_; }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Key presses from bytes: each byte one key, 0 and the byte after it an
// extended key. When the keys run out the next wait throws
// KeyScriptExhausted, so no run can hang on the keyboard.
class FuzzConsole : public HeadlessBackend {
 public:
  void LoadKeys(std::string_view bytes, std::size_t max_keys = 4096);
  void FetchKeys(std::deque<uint8_t>& queue, int timeout_ms) override;
  void Delay(int ms) override;
  // Runs before every wait for a key and every delay.
  std::function<void()> on_wait;
};

// Start-up records, a blank console on keys, an empty screen stack, printer
// output into printed, and every end of the program silent.
void StartFuzzRun(FuzzConsole& keys, std::string* printed);
// Puts the console and printer back to their defaults.
void EndFuzzRun();

// Fills the screen with a pattern of characters and colours taken from seed,
// so a pop-up that does not give back the exact screen shows it.
void PaintScreen(uint32_t seed);
