// PCL syntax, fed in chunks of any size: text bytes, two-character escape
// sequences (ESC E), parameterised sequences (ESC & l 1 O, with parameters
// combined as in ESC ( s 0 p 17 H) and the binary data blocks that follow a
// "W" parameter, skipped by their byte count. What the sequences mean is the
// handler's business.
#pragma once

#include <cstdint>
#include <string_view>

namespace render {

// One parameter of a parameterised sequence: ESC prefix [group] value letter.
struct PclParameter {
  char prefix = 0;        // '&', '(', '*' ... (33..47)
  char group = 0;         // 'l', 'a', 's' ... or 0 when the sequence has none
  char letter = 0;        // the terminator, upper-cased
  double value = 0;       // 0 when no digits were sent
  bool signed_ = false;   // the value carried "+" or "-": relative where that means anything
  bool hasValue = false;  // digits were sent
};

class PclHandler {
 public:
  virtual ~PclHandler() = default;
  // A byte outside any escape sequence: text or a control byte.
  virtual void Byte(uint8_t byte) = 0;
  // ESC followed by one byte from 48 to 126 ("E", "9", "=").
  virtual void TwoCharacter(char command) = 0;
  // Each parameter in turn, as soon as its terminator arrives.
  virtual void Parameter(const PclParameter& parameter) = 0;
  // A "W" parameter's data block has been skipped: count bytes, fewer when
  // the stream ended inside it.
  virtual void DataSkipped(const PclParameter& parameter, uint64_t count) = 0;
  // An escape sequence that breaks the syntax; its bytes mean nothing.
  virtual void Malformed() {}
};

class PclParser {
 public:
  explicit PclParser(PclHandler& handler) : handler_(handler) {}

  void Feed(std::string_view bytes);
  // The stream ended: a sequence or data block left open is given up.
  void Finish();

 private:
  enum class State { kText, kEscape, kGroup, kValue, kData };

  void Take(uint8_t byte);
  void StartValue();
  void ValueByte(uint8_t byte);
  void Terminate(uint8_t byte);

  PclHandler& handler_;
  State state_ = State::kText;
  PclParameter parameter_;
  bool negative_ = false;
  bool inFraction_ = false;
  double fractionScale_ = 0.1;
  uint64_t dataLeft_ = 0;  // bytes of a data block still to skip
  uint64_t dataCount_ = 0;
  bool moreAfterData_ = false;  // a lower-case "w": parameters go on after the data
};

}  // namespace render
