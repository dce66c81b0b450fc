#include "settings/settings_files.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/dos_files.h"
#include "platform/exit.h"
#include "platform/file_access.h"
#include "platform/number_text.h"
#include "settings/settings.h"
#include "settings/settings_reader.h"

namespace {

constexpr const char* kConfigName = "quirette.cfg";
constexpr const char* kGeometryName = "A4.Dat";

// Reads the values of one settings file; an ill-formed number ends the
// program with the invalid-number report naming the file and the line.
class ValueReader {
 public:
  ValueReader(std::string name, std::string_view bytes) : name_(std::move(name)), in_(bytes) {}

  void Int(int16_t* value) {
    if (!in_.ReadInt16(value)) Fail();
  }
  void Real(double* value) {
    if (!in_.ReadReal(value)) Fail();
  }
  template <std::size_t N>
  void TextField(Text<N>* value) {
    *value = in_.ReadText(N);
  }
  void NextLine() { in_.NextLine(); }
  bool AtEnd() const { return in_.AtEnd(); }
  // The first blank-separated word of the line; empty for a blank line.
  std::string Word() {
    std::string line = in_.ReadText(255);
    std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) return {};
    return line.substr(start, line.find_first_of(" \t", start) - start);
  }
  // A value the file cannot hold ends the program as an ill-formed number does.
  [[noreturn]] void Fail() {
    RunTimeError(kErrInvalidNumber, "reading " + name_ + " line " + std::to_string(in_.Line()));
  }

  std::string name_;
  SettingsReader in_;
};

// The directory part of the soft-font mask followed by the geometry file name.
std::string GeometryBesideFonts(std::string_view softFontMask) {
  std::string mask(softFontMask);
  while (!mask.empty() && mask.back() != '\\' && mask.back() != '/') mask.pop_back();
  return mask + kGeometryName;
}

// Lines 12 to 15, the booklet options, each read when the file holds it; a
// blank line leaves its option as it is.
void ReadBookletLines(ValueReader& in, BookletOptions& b) {
  if (in.AtEnd()) return;
  if (std::string paper = in.Word(); !paper.empty() && !PaperChoiceFromName(paper, &b.Paper))
    in.Fail();
  in.NextLine();
  if (in.AtEnd()) return;
  if (std::string duplex = in.Word(); !duplex.empty()) {
    if (duplex != "Y" && duplex != "y" && duplex != "N" && duplex != "n") in.Fail();
    b.Duplex = duplex == "Y" || duplex == "y";
  }
  in.NextLine();
  if (in.AtEnd()) return;
  if (std::string sheets = in.Word(); !sheets.empty()) {
    int16_t n = 0;
    if (!ParseInt16(sheets, &n) || n < 0 || n > kMaxSignatureSheets) in.Fail();
    b.SignatureSheets = n;
  }
  in.NextLine();
  if (in.AtEnd()) return;
  if (std::string creep = in.Word(); !creep.empty()) {
    double inches = 0;
    if (!ParseCreep(creep, &inches)) in.Fail();
    b.creep = inches;
  }
  in.NextLine();
}

}  // namespace

void ReadConfigFile(FontOptions& f, BookletOptions& booklet) {
  std::string bytes;
  if (!dosfs::ReadWholeFile(kConfigName, &bytes)) return;
  ValueReader in(kConfigName, bytes);
  for (int16_t* field : {&f.Typeface, &f.Spacing, &f.Pitch, &f.Height, &f.Italics, &f.Weight}) {
    in.Int(field);
    in.NextLine();
  }
  in.Real(&f.LinesPerInch);
  in.NextLine();
  in.Int(&f.MaxCharsPerLine);
  in.NextLine();
  in.TextField(&f.Wrap);
  in.NextLine();
  in.TextField(&f.EscapeChar);
  in.NextLine();
  in.TextField(&f.SoftFontMask);
  in.NextLine();
  ReadBookletLines(in, booklet);
}

void WriteConfigFile(const FontOptions& f, const BookletOptions& b) {
  std::string out;
  auto line = [&out](std::string_view s) {
    out += s;
    out += "\r\n";
  };
  for (int16_t value : {f.Typeface, f.Spacing, f.Pitch, f.Height, f.Italics, f.Weight})
    line(std::to_string(value));
  // A value the reader would refuse must not reach the file, or every later
  // start would end on it: FormatOneDecimal writes none.
  line(FormatOneDecimal(f.LinesPerInch));
  line(std::to_string(f.MaxCharsPerLine));
  line(f.Wrap);
  line(f.EscapeChar);
  line(f.SoftFontMask);
  line(PaperChoiceName(b.Paper));
  line(b.Duplex ? "Y" : "N");
  line(std::to_string(b.SignatureSheets));
  line(CreepText(b.creep));
  int error = dosfs::WriteFileReplacing(kConfigName, out);
  if (error != 0) RunTimeError(error, std::string("writing ") + kConfigName);
}

void ReadGeometryFile(std::string_view softFontMask, PageGeometry& g) {
  std::string name = kGeometryName;
  std::string bytes;
  if (!dosfs::ReadWholeFile(name, &bytes)) {
    name = GeometryBesideFonts(softFontMask);
    if (!dosfs::ReadWholeFile(name, &bytes)) return;
  }
  ValueReader in(name, bytes);
  g.ReadFrom = name;
  in.Int(&g.CenterLinePosition);
  in.Int(&g.CenterLineLength);
  in.NextLine();
  in.Int(&g.LeftPageLeftMargin);
  in.Int(&g.LeftPageRightMargin);
  in.NextLine();
  in.Int(&g.RightPageLeftMargin);
  in.Int(&g.RightPageRightMargin);
  in.NextLine();
  in.Real(&g.TextLengthInches);
  in.NextLine();
}
