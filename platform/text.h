// Texts with a declared maximum length. Every assignment, append and insert
// keeps only the first N characters, so a cut rule can never be forgotten.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The longest path the system opens (PATH_MAX less its closing zero): a file
// name is kept whole, since a name cut short names another file.
constexpr std::size_t kPathCapacity = 4095;

template <std::size_t N>
class Text {
  static_assert(N >= 1 && (N <= 255 || N == kPathCapacity),
                "texts hold at most 255 characters, paths a whole path");

 public:
  static constexpr std::size_t kCapacity = N;

  Text() = default;
  // Copies only the characters held: the rest of the storage is never read.
  Text(const Text& other) : len_(other.len_) { other.view().copy(data_.data(), len_); }
  Text& operator=(const Text& other) { return this == &other ? *this : assign(other.view()); }
  Text(std::string_view s) { assign(s); }  // NOLINT: texts convert like strings
  Text(const char* s) { assign(s); }       // NOLINT

  Text& operator=(std::string_view s) { return assign(s); }
  Text& operator=(const char* s) { return assign(s); }
  template <std::size_t M>
  Text& operator=(const Text<M>& other) {
    return assign(other.view());
  }

  Text& assign(std::string_view s) {
    len_ = s.size() < N ? s.size() : N;
    s.copy(data_.data(), len_);
    return *this;
  }
  Text& append(std::string_view s) {
    std::size_t room = N - len_;
    std::size_t n = s.size() < room ? s.size() : room;
    s.copy(data_.data() + len_, n);
    len_ += n;
    return *this;
  }
  Text& append(char c) {
    if (len_ < N) data_[len_++] = c;
    return *this;
  }
  Text& operator+=(std::string_view s) { return append(s); }
  Text& operator+=(char c) { return append(c); }

  // Inserts c before index pos (0-based); the last character falls off a full text.
  void insert(std::size_t pos, char c) {
    if (pos > len_) pos = len_;
    if (pos >= N) return;
    std::size_t end = len_ < N ? len_ : N - 1;
    for (std::size_t i = end; i > pos; --i) data_[i] = data_[i - 1];
    data_[pos] = c;
    if (len_ < N) ++len_;
  }
  // Removes count characters starting at index pos (0-based).
  void erase(std::size_t pos, std::size_t count = 1) {
    if (pos >= len_) return;
    if (count > len_ - pos) count = len_ - pos;
    for (std::size_t i = pos; i + count < len_; ++i) data_[i] = data_[i + count];
    len_ -= count;
  }
  // For filling in place: the storage after the text (room() bytes of it),
  // whose first n bytes extend() then counts in.
  char* tail() { return data_.data() + len_; }
  std::size_t room() const { return N - len_; }
  void extend(std::size_t n) { len_ += n < N - len_ ? n : N - len_; }
  void truncate(std::size_t n) {
    if (n < len_) len_ = n;
  }
  void clear() { len_ = 0; }

  std::size_t size() const { return len_; }
  std::size_t length() const { return len_; }
  bool empty() const { return len_ == 0; }
  char operator[](std::size_t i) const { return data_[i]; }
  char& operator[](std::size_t i) { return data_[i]; }
  char front() const { return len_ ? data_[0] : '\0'; }
  char back() const { return len_ ? data_[len_ - 1] : '\0'; }
  std::string_view view() const { return std::string_view(data_.data(), len_); }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }  // NOLINT

  friend bool operator==(const Text& a, std::string_view b) { return a.view() == b; }

 private:
  // Left unset: texts are made for every line and command, and only the
  // first len_ characters are ever read.
  std::array<char, N> data_;
  std::size_t len_ = 0;
};
