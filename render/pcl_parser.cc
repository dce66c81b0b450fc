/*
 * Turns a byte stream into handler events with a state machine whose whole position lives in
 * members, so a chunk may end anywhere, even inside a number. Feed handles runs of text and data
 * blocks in bulk and passes other bytes to Take, which dispatches on the state. Digits gather in
 * ValueByte until some other byte reaches Terminate, which reports the parameter and picks the
 * next state.
 */
#include "render/pcl_parser.h"

#include <algorithm>

namespace render {
namespace {

constexpr uint8_t kEsc = 27;
// Digit runs beyond this are clamped; no PCL value comes near it.
constexpr double kMaxValue = 1e9;

bool IsPrefix(uint8_t b) { return b >= 33 && b <= 47; }
bool IsTwoCharacter(uint8_t b) { return b >= 48 && b <= 126; }
bool IsGroup(uint8_t b) { return b >= 96 && b <= 126; }
// Exactly 32 above the final letters, so subtracting 32 gives the upper-case form: 'l' (108)
// becomes 'L' (76).
bool IsParameterLetter(uint8_t b) { return b >= 96 && b <= 126; }
bool IsFinalLetter(uint8_t b) { return b >= 64 && b <= 94; }

}  // namespace

void PclParser::Feed(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    if (state_ == State::kData) {
      uint64_t take = std::min<uint64_t>(dataLeft_, bytes.size() - i);
      i += take;
      dataLeft_ -= take;
      if (dataLeft_ == 0) {
        // Reported before StartValue, which clears the letter and value the handler is given here.
        handler_.DataSkipped(parameter_, dataCount_);
        if (moreAfterData_) {
          StartValue();
        } else {
          state_ = State::kText;
        }
      }
      continue;
    }
    if (state_ == State::kText) {
      // Plain text in one sweep up to the next escape.
      size_t end = bytes.find(static_cast<char>(kEsc), i);
      if (end == std::string_view::npos) end = bytes.size();
      for (; i < end; ++i) handler_.Byte(static_cast<uint8_t>(bytes[i]));
      // When bytes remain, the one at i is an escape, and Take below opens the sequence.
      if (i == bytes.size()) break;
    }
    Take(static_cast<uint8_t>(bytes[i++]));
  }
}

void PclParser::Finish() {
  if (state_ == State::kData) {
    // Only the bytes that really came are counted: a count of 9 with two bytes sent reports 2.
    handler_.DataSkipped(parameter_, dataCount_ - dataLeft_);
  } else if (state_ != State::kText) {
    handler_.Malformed();
  }
  state_ = State::kText;
}

void PclParser::Take(uint8_t byte) {
  switch (state_) {
    case State::kText:
      if (byte == kEsc) {
        state_ = State::kEscape;
      } else {
        handler_.Byte(byte);
      }
      return;
    case State::kEscape:
      if (IsTwoCharacter(byte)) {
        state_ = State::kText;
        handler_.TwoCharacter(static_cast<char>(byte));
      } else if (IsPrefix(byte)) {
        parameter_ = PclParameter{};
        parameter_.prefix = static_cast<char>(byte);
        state_ = State::kGroup;
      } else {
        // Not a command: the byte is text again.
        state_ = State::kText;
        handler_.Malformed();
        // The state is already kText, so this recurses just once; an escape here opens a new
        // sequence.
        Take(byte);
      }
      return;
    case State::kGroup:
      if (IsGroup(byte)) {
        parameter_.group = static_cast<char>(byte);
        StartValue();
        return;
      }
      // No group was sent, so this byte already belongs to the value: the first '1' of "&110F", or
      // even the terminator.
      StartValue();
      ValueByte(byte);
      return;
    case State::kValue:
      ValueByte(byte);
      return;
    case State::kData:
      return;  // Feed skips data blocks itself
  }
}

// Leaves prefix and group alone, which is how combined parameters share them: in "(s0p17H" the 17
// still belongs to "(s".
void PclParser::StartValue() {
  state_ = State::kValue;
  parameter_.value = 0;
  parameter_.signed_ = false;
  parameter_.hasValue = false;
  parameter_.letter = 0;
  negative_ = false;
  inFraction_ = false;
  fractionScale_ = 0.1;
}

void PclParser::ValueByte(uint8_t byte) {
  // A sign counts only before any digit, point or other sign; later it falls through to Terminate
  // and breaks the sequence.
  bool atStart = !parameter_.hasValue && !parameter_.signed_ && !inFraction_;
  if ((byte == '+' || byte == '-') && atStart) {
    parameter_.signed_ = true;
    negative_ = byte == '-';
  } else if (byte == '.' && !inFraction_) {
    inFraction_ = true;
  } else if (byte >= '0' && byte <= '9') {
    int digit = byte - '0';
    // Digits are added to the magnitude and the sign put back after: "-12" goes from -1 to 1, 12,
    // then -12.
    double magnitude = negative_ ? -parameter_.value : parameter_.value;
    if (inFraction_) {
      magnitude += digit * fractionScale_;
      fractionScale_ /= 10;
    } else {
      magnitude = std::min(kMaxValue, magnitude * 10 + digit);
    }
    parameter_.value = negative_ ? -magnitude : magnitude;
    parameter_.hasValue = true;
  } else {
    Terminate(byte);
  }
}

void PclParser::Terminate(uint8_t byte) {
  bool more = IsParameterLetter(byte);
  if (!more && !IsFinalLetter(byte)) {
    // The sequence is broken; the offending byte is read again as text.
    state_ = State::kText;
    handler_.Malformed();
    Take(byte);
    return;
  }
  parameter_.letter = static_cast<char>(more ? byte - 32 : byte);
  if (parameter_.letter == 'W') {
    // A negative count means no data, and a fraction is cut off. The clamp on digits keeps the
    // conversion in range.
    dataCount_ = parameter_.value > 0 ? static_cast<uint64_t>(parameter_.value) : 0;
    dataLeft_ = dataCount_;
    moreAfterData_ = more;
    handler_.Parameter(parameter_);
    if (dataLeft_ > 0) {
      state_ = State::kData;
      return;
    }
    // With nothing to skip, the empty block is reported at once and kData is not entered.
    handler_.DataSkipped(parameter_, 0);
  } else {
    handler_.Parameter(parameter_);
  }
  if (more) {
    StartValue();
  } else {
    state_ = State::kText;
  }
}

}  // namespace render
