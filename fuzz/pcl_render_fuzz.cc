// The PCL renderer on any bytes: no crash, no hang; the PDF is whole and the
// same however the stream is cut into pieces; every character and rectangle
// lies on its sheet.
//
// Input: one byte that sets the size of the pieces, then the PCL stream.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.h"
#include "render/font_library.h"
#include "render/pcl_interpreter.h"
#include "render/pcl_parser.h"
#include "render/pcl_to_pdf.h"

namespace {

const render::PdfInfo kInfo{
    .title = "fuzz", .creator = "quirette", .created = "2026-01-01T00:00:00"};

// Counts the sides a stream can ask for, so that inputs asking for
// thousands (999 copies of many form feeds) are passed over instead of
// timing out.
class SideCounter : public render::PclHandler {
 public:
  void Byte(uint8_t byte) override {
    // A form feed puts out a side; so may a line feed past the foot.
    if (byte == 12 || (byte == 10 && ++lineFeeds % 40 == 0)) sides += copies;
  }
  void TwoCharacter(char) override {}
  void Parameter(const render::PclParameter& p) override {
    if (p.prefix == '&' && p.group == 'l' && p.letter == 'X' && p.value > copies) {
      copies = p.value;
    }
  }
  void DataSkipped(const render::PclParameter&, uint64_t) override {}
  double copies = 1;
  double sides = 0;
  long lineFeeds = 0;
};

// One for the whole run: fontconfig keeps what it loads for the process.
render::FontLibrary& Fonts() {
  static render::FontLibrary* fonts = new render::FontLibrary;
  return *fonts;
}

std::string Pdf(std::string_view pcl, size_t piece) {
  std::string out;
  render::PclToPdf pdf(paper::Size::kLetter, &Fonts());
  pdf.StartDocument(
      [&](std::string_view b) {
        out += b;
        return true;
      },
      kInfo);
  for (size_t i = 0; i < pcl.size(); i += piece) pdf.Feed(pcl.substr(i, piece));
  FuzzCheck(pdf.EndDocument(), "the PDF could not be made");
  return out;
}

void CheckOnSheet(const render::SideDrawing& side) {
  const double slack = 0.01;
  for (const render::TextRun& run : side.runs) {
    FuzzCheck(run.baseline >= -slack && run.baseline <= side.height + slack,
              "baseline off the sheet");
    for (const render::PlacedChar& c : run.chars) {
      FuzzCheck(c.x >= -slack && c.x <= side.width + slack, "character off the sheet");
    }
  }
  for (const render::Box& b : side.boxes) {
    FuzzCheck(b.x >= -slack && b.y >= -slack && b.width >= 0 && b.height >= 0 &&
                  b.x + b.width <= side.width + 1 && b.y + b.height <= side.height + 1,
              "rectangle off the sheet");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  size_t piece = data[0] % 64 + 1;
  std::string_view pcl(reinterpret_cast<const char*>(data + 1), size - 1);

  SideCounter counter;
  render::PclParser scan(counter);
  scan.Feed(pcl);
  if (counter.sides > 400) return 0;

  render::PclInterpreter interpreter(paper::Size::kLetter, Fonts(), CheckOnSheet);
  render::PclParser parser(interpreter);
  parser.Feed(pcl);
  parser.Finish();
  interpreter.EndOfData();

  std::string whole = Pdf(pcl, pcl.size() + 1);
  FuzzCheck(whole.rfind("%PDF-", 0) == 0, "no PDF header");
  FuzzCheck(whole.size() > 6 && whole.find("%%EOF", whole.size() - 7) != std::string::npos,
            "no PDF trailer");
  FuzzCheck(Pdf(pcl, piece) == whole, "the PDF depends on how the stream was cut");
  return 0;
}
