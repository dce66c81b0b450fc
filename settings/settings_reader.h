// Reads values from a settings file the way a Pascal text file is read:
// numbers skip blanks, tabs and line ends and end at a blank, a control
// character or the end; a text runs to the line end; NextLine skips the rest
// of the line. CR LF, a lone CR and a lone LF each end a line; Ctrl-Z or the
// physical end ends the file, after which a number reads as 0 and a text as
// empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class SettingsReader {
 public:
  explicit SettingsReader(std::string_view bytes);

  // False when the token is not an integer in the 16-bit range (an optional
  // sign and decimal digits) or when something other than a blank or a line
  // end stands where the number should begin.
  bool ReadInt16(int16_t* value);
  // False when the token is not a real: an optional sign, digits, optionally
  // "." and digits, optionally "E" or "e", an optional sign and digits; the
  // value must be finite.
  bool ReadReal(double* value);
  // The characters up to the line end, at most max of them.
  std::string ReadText(std::size_t max);
  // Skips past the next line end.
  void NextLine();

  // The number of the line the reader stands on, from 1.
  int Line() const { return line_; }
  // At the end of the file: its physical end or a Ctrl-Z.
  bool AtEnd() const;

 private:
  // Skips blanks, tabs and line ends, then returns the token that follows.
  std::string_view NextToken();
  void SkipLineEnd();

  std::string_view bytes_;
  std::size_t pos_ = 0;
  int line_ = 1;
};

// The whole-text checks the reader uses, for other places that read numbers.
bool ParseInt16(std::string_view token, int16_t* value);
bool ParseReal(std::string_view token, double* value);
