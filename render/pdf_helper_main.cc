// quirette-pdf: the program's PCL drawn as PDF, in a process of its own so
// that the program itself starts without cairo, pango and fontconfig. Run
// by the program only (render/pdf_helper.h), as
//   quirette-pdf --build ID --paper letter|a4
// it reads frames of PCL on its standard input and writes frames of PDF on
// its standard output (render/pdf_frames.h). For the preview it reads a
// job's sides and hands them over one by one, or draws one side's picture
// (render/preview_drawings.h).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/helper_process.h"
#include "platform/paper_size.h"
#include "render/job_sides.h"
#include "render/pcl_to_pdf.h"
#include "render/pdf_frames.h"
#include "render/side_drawing_text.h"
#include "render/side_picture.h"

namespace {

namespace frames = render::frames;

// Pixels across or down: many times a terminal's, far from what memory bears.
constexpr double kLargestPicture = 8192;

void Put(char kind, std::string_view payload) {
  const std::string frame = frames::Frame(kind, payload);
  if (std::fwrite(frame.data(), 1, frame.size(), stdout) != frame.size()) std::exit(1);
}

void Flush() {
  if (std::fflush(stdout) != 0) std::exit(1);
}

[[noreturn]] void Refuse(const std::string& why) {
  Put(frames::kRefused, why);
  std::fflush(stdout);
  std::exit(3);
}

std::string Notes(const render::PclToPdf& pdf) {
  std::string notes;
  for (const std::string& note : pdf.notes()) notes += note + '\0';
  return notes;
}

std::string Ended(bool ok, const render::PclToPdf& pdf) {
  std::string reply(1, ok ? '1' : '0');
  const uint32_t pages = static_cast<uint32_t>(pdf.pages());
  for (int shift = 0; shift < 32; shift += 8) reply += static_cast<char>((pages >> shift) & 0xFF);
  return reply + pdf.error() + '\0' + Notes(pdf);
}

// The job the preview looks at: kSides counts its sides, kSide asks for one.
std::unique_ptr<render::JobSides>& PreviewSides() {
  static std::unique_ptr<render::JobSides> sides;
  return sides;
}

void PutCount(std::string pcl, paper::Size paper) {
  auto& sides = PreviewSides();
  sides = std::make_unique<render::JobSides>(std::move(pcl), paper);
  Put(frames::kSidesEnd,
      render::NumbersText({double(sides->Count()), sides->TextEdge(true), sides->TextEdge(false)}));
  Flush();
}

void PutSide(const std::string& payload) {
  const auto& sides = PreviewSides();
  std::vector<double> index;
  if (!sides || !render::NumbersFromText(payload, &index) || index.size() != 1 || index[0] < 0 ||
      index[0] >= sides->Count() || index[0] != std::floor(index[0])) {
    Refuse("no such side of the job");
  }
  Put(frames::kSide, render::SideDrawingText(sides->Side(int(index[0]))));
  Flush();
}

void PutPicture(const std::string& payload) {
  const std::size_t line = payload.find('\n');
  std::vector<double> size;
  render::SideDrawing side;
  const std::string_view request(payload);
  const std::string_view form = request.substr(0, 4);
  if (line == std::string::npos || (form != "png " && form != "rgb ") ||
      !render::NumbersFromText(request.substr(4, line - 4), &size) || size.size() != 2 ||
      size[0] > kLargestPicture || size[1] > kLargestPicture ||
      !render::SideDrawingFromText(request.substr(line + 1), &side)) {
    Refuse("the picture asked for is not understood");
  }
  render::FontLibrary fonts;
  const Picture picture = render::DrawSidePicture(side, fonts, int(size[0]), int(size[1]));
  if (form == "png ") {
    Put(frames::kPictured, render::PngOf(picture));
  } else {
    std::string pixels = render::NumbersText({double(picture.width), double(picture.height)});
    pixels += '\n';
    pixels.append(picture.rgb.begin(), picture.rgb.end());
    Put(frames::kPictured, pixels);
  }
  Flush();
}

void Handle(char kind, const std::string& payload, paper::Size paper, render::PclToPdf* pdf) {
  switch (kind) {
    case frames::kStart: {
      std::size_t at = 0;
      render::PdfInfo info;
      info.title = frames::NextText(payload, &at);
      info.creator = frames::NextText(payload, &at);
      info.created = frames::NextText(payload, &at);
      pdf->StartDocument(
          [](std::string_view bytes) {
            Put(frames::kPdf, bytes);
            return true;
          },
          info);
      return;
    }
    case frames::kFeed:
      pdf->Feed(payload);
      return;
    case frames::kTitle:
      pdf->SetTitle(payload);
      return;
    case frames::kSync:
      Put(frames::kSynced, Notes(*pdf));
      Flush();
      return;
    case frames::kEnd: {
      bool ok = pdf->EndDocument();
      Put(frames::kEnded, Ended(ok, *pdf));
      Flush();
      return;
    }
    case frames::kSides:
      PutCount(payload, paper);
      return;
    case frames::kSide:
      PutSide(payload);
      return;
    case frames::kPicture:
      PutPicture(payload);
      return;
    default:
      Refuse(std::string("unknown frame '") + kind + "'");
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string build, paperName;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--build") == 0) build = argv[i + 1];
    if (std::strcmp(argv[i], "--paper") == 0) paperName = argv[i + 1];
  }
  Put(frames::kHello, QUIRETTE_BUILD_ID);
  if (build != QUIRETTE_BUILD_ID) {
    Refuse(std::string("quirette-pdf is from build ") + QUIRETTE_BUILD_ID + ", not " +
           (build.empty() ? "(none given)" : build));
  }
  Flush();
  paper::Size paper = paper::Size::kLetter;
  paper::FromName(paperName, &paper);
  render::PclToPdf pdf(paper);
  std::string buffer;
  char block[64 * 1024];
  for (;;) {
    std::size_t n = ReadSomeInput(block, sizeof block);
    if (n == 0) break;
    buffer.append(block, n);
    char kind;
    std::string payload;
    while (frames::TakeFrame(&buffer, &kind, &payload)) Handle(kind, payload, paper, &pdf);
    Flush();
  }
  // The program has gone or let the helper go: what is drawn goes with it.
  return 0;
}
