// A page's content stream as cairo writes it, with its text drawn by
// shorter operators. Cairo gives every font the size 1 and sets a whole text
// matrix (size, flip and place) whenever the size or the place changes; the
// same text is drawn with one matrix per text object, the size in the font
// operator and each move as the offset from the line before, to a
// thousandth of a point. What is not text passes unchanged, and a stream
// with any text operator the rewrite does not know passes whole.
#pragma once

#include <string>
#include <vector>

#include "render/qpdf.h"

namespace render {

class PdfTextFilter : public QPDFObjectHandle::TokenFilter {
 public:
  void handleToken(const QPDFTokenizer::Token& token) override;
  void handleEOF() override;

 private:
  struct Font {
    std::string name;
    double size = 0;
    bool operator==(const Font&) const = default;
  };

  bool Operator(const std::string& op);  // false: a form left alone
  bool SetMatrix();
  bool MoveLine();
  bool Show(const std::string& op);
  void MoveTo(double x, double y);
  void Append(const std::string& piece);
  void AppendOperands();
  void AppendNumber(double value, int decimals);
  bool Number(size_t index, double* value) const;

  std::string raw_;  // the stream as it came, for a stream left alone
  std::string out_;
  bool failed_ = false;
  std::vector<QPDFTokenizer::Token> operands_;

  Font font_;                                 // as cairo's operators set it
  Font written_;                              // as the rewritten stream has set it
  std::vector<std::pair<Font, Font>> saved_;  // by q, for Q
  bool inText_ = false;
  bool placed_ = false;     // this text object has its matrix
  double scale_ = 0;        // cairo's text matrix: its size
  double x_ = 0, y_ = 0;    // cairo's line start, in user space
  double wx_ = 0, wy_ = 0;  // the rewritten line start, as written
};

}  // namespace render
