/*
 * Rewrites a page's content stream so that the font size stands in the Tf operator and not in the
 * text matrix. Operands gather until their operator arrives, which then goes out as it came or
 * recast, while the raw text is kept alongside. Tm and Td become an upright matrix of scale 1 and
 * offsets multiplied out to match, and the font is written just before text is shown. A construct
 * that cannot be recast makes the end of the stream write the raw text instead.
 */
#include "render/pdf_text_filter.h"

#include <charconv>
#include <cmath>

namespace render {
namespace {

using Token = QPDFTokenizer::Token;

// Text state operators whose operands a changed text matrix would rescale.
bool RescaledByTheMatrix(const std::string& op) {
  static const char* const kOperators[] = {"Tc", "Tw", "TL", "Ts", "TD", "T*", "'", "\""};
  for (const char* name : kOperators) {
    if (op == name) return true;
  }
  return false;
}

// PDF's white space and delimiters: a token that begins or ends with one
// needs no space beside it.
bool IsRegular(char c) {
  switch (c) {
    case ' ':
    case '\n':
    case '\r':
    case '\t':
    case '\f':
    case '\0':
    case '(':
    case ')':
    case '<':
    case '>':
    case '[':
    case ']':
    case '{':
    case '}':
    case '/':
    case '%':
      return false;
    default:
      return true;
  }
}

}  // namespace

// The raw text grows even after a failure, since the end of the stream then needs all of it. Array
// brackets count as operands, so a TJ array gathers token by token.
void PdfTextFilter::handleToken(const Token& token) {
  raw_ += token.getRawValue();
  if (failed_) return;
  switch (token.getType()) {
    case QPDFTokenizer::tt_space:
    case QPDFTokenizer::tt_comment:
    case QPDFTokenizer::tt_eof:
      return;
    case QPDFTokenizer::tt_word:
      if (!Operator(token.getValue())) failed_ = true;
      operands_.clear();
      return;
    case QPDFTokenizer::tt_bad:
    case QPDFTokenizer::tt_inline_image:
      failed_ = true;
      return;
    default:
      operands_.push_back(token);
      return;
  }
}

// Nothing is written before this point, because even the last token can rule the rewrite out.
void PdfTextFilter::handleEOF() {
  if (failed_ || inText_ || !operands_.empty()) {
    write(raw_);
  } else {
    write(out_);
  }
  // The filter stays with its page until the document is written: it
  // keeps nothing, and a second reading of the stream starts afresh.
  std::string().swap(raw_);
  std::string().swap(out_);
  failed_ = false;
  std::vector<QPDFTokenizer::Token>().swap(operands_);
  font_ = written_ = Font{};
  std::vector<std::pair<Font, Font>>().swap(saved_);
  inText_ = placed_ = false;
}

bool PdfTextFilter::Operator(const std::string& op) {
  if (op == "q") {
    // Q gives the reader its old font back, so written_ must go back too, or Show could leave out
    // a Tf that is needed.
    saved_.emplace_back(font_, written_);
  } else if (op == "Q") {
    if (saved_.empty()) return false;
    font_ = saved_.back().first;
    written_ = saved_.back().second;
    saved_.pop_back();
  } else if (op == "BT") {
    inText_ = true;
    // BT resets the text matrix, so Td is refused until a Tm places the text. written_ stays, as
    // the font outlives a text object.
    placed_ = false;
  } else if (op == "ET") {
    inText_ = false;
  } else if (op == "Tf") {
    // Set when text is shown, at the size the matrix gives it.
    if (operands_.size() != 2 || operands_[0].getType() != QPDFTokenizer::tt_name) return false;
    font_.name = operands_[0].getValue();
    return Number(1, &font_.size);
  } else if (op == "Tm") {
    return SetMatrix();
  } else if (op == "Td") {
    return MoveLine();
  } else if (op == "Tj" || op == "TJ") {
    return Show(op);
  } else if (RescaledByTheMatrix(op)) {
    return false;
  }
  AppendOperands();
  Append(op);
  return true;
}

bool PdfTextFilter::SetMatrix() {
  double m[6];
  if (operands_.size() != 6) return false;
  for (size_t i = 0; i < 6; ++i) {
    if (!Number(i, &m[i])) return false;
  }
  // Cairo's form: the size, upright on its flipped page, and the place.
  if (!inText_ || m[1] != 0 || m[2] != 0 || m[3] != -m[0] || m[0] == 0) return false;
  scale_ = m[0];
  x_ = m[4];
  y_ = m[5];
  if (!placed_) {
    placed_ = true;
    wx_ = std::round(x_ * 1000) / 1000;
    wy_ = std::round(y_ * 1000) / 1000;
    Append("1 0 0 -1");
    AppendNumber(wx_, 3);
    AppendNumber(wy_, 3);
    Append("Tm");
  } else {
    MoveTo(x_, y_);
  }
  return true;
}

bool PdfTextFilter::MoveLine() {
  double tx, ty;
  if (!inText_ || !placed_ || operands_.size() != 2 || !Number(0, &tx) || !Number(1, &ty)) {
    return false;
  }
  // At scale 12 from 72 100, "2 -1.5 Td" leads to 96 118 and is written as "24 -18 Td".
  x_ += tx * scale_;
  y_ -= ty * scale_;
  MoveTo(x_, y_);
  return true;
}

// wx_ and wy_ hold the rounded place the output has reached, so a remainder waits for a later
// move: from 0, places 0.0004 and 0.0008 give offsets 0 and 0.001.
void PdfTextFilter::MoveTo(double x, double y) {
  // Offsets from where the rewritten line stands, so that no rounding adds up.
  double dx = std::round((x - wx_) * 1000) / 1000;
  double dy = std::round((wy_ - y) * 1000) / 1000;
  wx_ += dx;
  wy_ -= dy;
  AppendNumber(dx, 3);
  AppendNumber(dy, 3);
  Append("Td");
}

bool PdfTextFilter::Show(const std::string& op) {
  if (!inText_ || !placed_ || font_.name.empty()) return false;
  // Size 1 at scale 12 becomes 12. TJ's adjustments count in thousandths of the font size, so the
  // operands stay as they are.
  Font wanted{font_.name, std::round(font_.size * scale_ * 10000) / 10000};
  if (!(wanted == written_)) {
    written_ = wanted;
    Append(wanted.name);
    AppendNumber(wanted.size, 4);
    Append("Tf");
  }
  AppendOperands();
  Append(op);
  return true;
}

void PdfTextFilter::Append(const std::string& piece) {
  if (piece.empty()) return;
  // "(a)" and "Tj" join as "(a)Tj", but "12" and "Tf" need the space.
  if (!out_.empty() && IsRegular(out_.back()) && IsRegular(piece.front())) out_ += ' ';
  out_ += piece;
}

void PdfTextFilter::AppendOperands() {
  for (const Token& t : operands_) Append(t.getRawValue());
}

void PdfTextFilter::AppendNumber(double value, int decimals) {
  char text[64];
  auto [end, ec] =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (ec != std::errc()) return;
  std::string s(text, end);
  if (s.find('.') != std::string::npos) {
    // "12.500" becomes "12.5", and "100.000" loses its point as well.
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  Append(s);
}

bool PdfTextFilter::Number(size_t index, double* value) const {
  if (index >= operands_.size()) return false;
  const Token& t = operands_[index];
  if (t.getType() != QPDFTokenizer::tt_integer && t.getType() != QPDFTokenizer::tt_real)
    return false;
  const std::string& s = t.getValue();
  const char* begin = s.data();
  // PDF allows a leading plus sign, which from_chars does not take.
  if (!s.empty() && s[0] == '+') ++begin;
  auto [end, ec] = std::from_chars(begin, s.data() + s.size(), *value);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(*value);
}

}  // namespace render
