/*
 * Turns the bytes of a settings text into numbers and strings, moving one position forward through
 * them and counting lines as it goes. A number read first takes a token, then a free parse
 * function checks the whole of it and writes *value only on success. A failed read does not move
 * back. The bytes are viewed, not copied, so they must outlive the reader.
 */
#include "settings/settings_reader.h"

#include <charconv>
#include <cmath>

namespace {

constexpr char kCtrlZ = 26;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits from *i on; false when there are none.
bool SkipDigits(std::string_view s, std::size_t* i) {
  std::size_t start = *i;
  while (*i < s.size() && IsDigit(s[*i])) ++*i;
  return *i > start;
}

}  // namespace

bool ParseInt16(std::string_view token, int16_t* value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
  std::size_t digits = i;
  if (!SkipDigits(token, &i) || i != token.size()) return false;
  long n = 0;
  for (std::size_t k = digits; k < token.size(); ++k) {
    n = n * 10 + (token[k] - '0');
    if (n > 32768) return false;  // stop before a long run of digits overflows
  }
  if (negative) n = -n;
  // The loop lets 32768 through so that "-32768" can pass; without the minus sign the same digits
  // are refused here.
  if (n > 32767) return false;
  *value = static_cast<int16_t>(n);
  return true;
}

bool ParseReal(std::string_view token, double* value) {
  std::size_t i = 0;
  if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
  if (!SkipDigits(token, &i)) return false;
  if (i < token.size() && token[i] == '.') {
    ++i;
    if (!SkipDigits(token, &i)) return false;
  }
  if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
    ++i;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    if (!SkipDigits(token, &i)) return false;
  }
  // At least one digit has been found by now, so the token is not empty and front() below is
  // valid.
  if (i != token.size()) return false;
  // from_chars takes no leading "+".
  std::string_view number = token.front() == '+' ? token.substr(1) : token;
  double d = 0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), d);
  if (ec != std::errc() || end != number.data() + number.size() || !std::isfinite(d)) return false;
  *value = d;
  return true;
}

SettingsReader::SettingsReader(std::string_view bytes) : bytes_(bytes) {}

bool SettingsReader::AtEnd() const { return pos_ >= bytes_.size() || bytes_[pos_] == kCtrlZ; }

// Must be called with pos_ on a CR or LF, as it reads that byte unchecked; CR LF moves two bytes
// but counts one line.
void SettingsReader::SkipLineEnd() {
  if (bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n') ++pos_;
  ++pos_;
  ++line_;
}

std::string_view SettingsReader::NextToken() {
  while (!AtEnd()) {
    char c = bytes_[pos_];
    if (c == '\r' || c == '\n') {
      SkipLineEnd();
    } else if (c == ' ' || c == '\t') {
      ++pos_;
    } else {
      break;
    }
  }
  std::size_t start = pos_;
  while (!AtEnd() && static_cast<unsigned char>(bytes_[pos_]) > ' ') ++pos_;
  return bytes_.substr(start, pos_ - start);
}

bool SettingsReader::ReadInt16(int16_t* value) {
  std::string_view token = NextToken();
  // An empty token short of the end means a control character stands here, and the parse below
  // refuses it.
  if (token.empty() && AtEnd()) {
    *value = 0;
    return true;
  }
  return ParseInt16(token, value);
}

bool SettingsReader::ReadReal(double* value) {
  std::string_view token = NextToken();
  if (token.empty() && AtEnd()) {
    *value = 0;
    return true;
  }
  return ParseReal(token, value);
}

std::string SettingsReader::ReadText(std::size_t max) {
  std::size_t start = pos_;
  while (!AtEnd() && bytes_[pos_] != '\r' && bytes_[pos_] != '\n') ++pos_;
  std::string_view text = bytes_.substr(start, pos_ - start);
  // The cut shortens only the result: pos_ is already at the line end, so later reads never see
  // the excess.
  return std::string(text.substr(0, max));
}

void SettingsReader::NextLine() {
  while (!AtEnd() && bytes_[pos_] != '\r' && bytes_[pos_] != '\n') ++pos_;
  if (!AtEnd()) SkipLineEnd();
}
