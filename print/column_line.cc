/*
 * Builds a line in one of two stores, chosen by utf8_: a string with one byte a column, or a
 * vector with one string a column. In UTF-8, new text goes through AppendCharacter, which puts an
 * empty entry after a wide character and keeps in last_ the base that a following mark may compose
 * with.
 */
#include "print/column_line.h"

#include "platform/charset.h"
#include "platform/unicode_text.h"

void ColumnLine::AppendCells(std::string_view cells) {
  if (!utf8_) {
    cells_ += cells;
    return;
  }
  for (char c : cells) AppendCharacter(charset::Cp437ToUnicode(static_cast<uint8_t>(c)));
}

void ColumnLine::AppendText(std::string_view text) {
  if (!utf8_) {
    AppendCells(charset::NameToCells(text));
    return;
  }
  if (!charset::IsValidUtf8(text)) {
    AppendCells(text);
    return;
  }
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  for (std::size_t i = 0; i < text.size();) {
    char32_t ch;
    i += charset::DecodeUtf8(bytes + i, text.size() - i, &ch);
    AppendCharacter(ch);
  }
}

void ColumnLine::AppendCharacter(char32_t ch) {
  if (ch < 32) ch = charset::kReplacement;  // a control byte would act on the printer
  const int columns = charset::ColumnsOf(ch);
  // A mark joins the entry before it, or the one before that when the last is a wide character's
  // empty half. On an empty line it gets its own column.
  if (columns == 0 && !columns_.empty()) {
    std::string& column = columns_.back().empty() ? columns_[columns_.size() - 2] : columns_.back();
    if (const char32_t both = charset::Compose(last_, ch); both != 0) {
      // Keeping the composed character lets another mark join it: e with U+0302 gives U+00EA,
      // which with U+0301 gives U+1EBF.
      column = charset::EncodeUtf8(last_ = both);
    } else {
      column += charset::EncodeUtf8(ch);
    }
    return;
  }
  columns_.push_back(charset::EncodeUtf8(ch));
  if (columns == 2) columns_.emplace_back();
  last_ = ch;
}

void ColumnLine::Append(const ColumnLine& other) {
  cells_ += other.cells_;
  columns_.insert(columns_.end(), other.columns_.begin(), other.columns_.end());
  last_ = other.last_;
}

void ColumnLine::PadTo(std::size_t n) {
  if (!utf8_) {
    if (cells_.size() < n) cells_.resize(n, ' ');
    return;
  }
  // As many blanks appended one by one, in one step.
  if (columns_.size() >= n) return;
  columns_.resize(n, std::string(" "));
  last_ = ' ';
}

void ColumnLine::CutTo(std::size_t n) {
  if (!utf8_) {
    if (cells_.size() > n) cells_.resize(n);
    return;
  }
  if (columns_.size() <= n) return;
  // Must be read before the resize drops entry n. If it is empty, the wide character in column n -
  // 1 would print past the cut, so a blank replaces it.
  const bool halfWide = n > 0 && columns_[n].empty();
  columns_.resize(n);
  last_ = 0;
  if (halfWide) columns_.back() = " ";
}

void ColumnLine::BlankLast() {
  if (!utf8_) {
    if (!cells_.empty()) cells_.back() = ' ';
    return;
  }
  if (columns_.empty()) return;
  // The second column of a wide character takes the first with it.
  if (columns_.back().empty()) columns_[columns_.size() - 2] = " ";
  columns_.back() = " ";
  last_ = U' ';
}

std::string ColumnLine::Bytes() const {
  if (!utf8_) return cells_;
  std::string bytes;
  bytes.reserve(columns_.size());
  // A wide character's empty second entry adds no bytes here.
  for (const std::string& column : columns_) bytes += column;
  return bytes;
}
