#include "render/preview_drawings.h"

#include <functional>

#include "platform/helper_process.h"
#include "render/pdf_frames.h"
#include "render/side_drawing_text.h"

namespace render {
namespace {

constexpr std::size_t kKeptSides = 4;

// What the caller makes of one frame of the helper's answer.
enum class Took { kMore, kWhole, kUnknown };
using TakeFrame = std::function<Took(char kind, const std::string& payload)>;

// Runs a helper, hands it one request, and gives take each frame of the
// answer until take has it whole. False with *why.
bool Ask(const std::string& program, paper::Size paper, char kind, std::string_view request,
         const TakeFrame& take, std::string* why) {
  HelperProcess process;
  std::string real;
  if (!StartPdfHelper(&process, program, paper, &real, why)) return false;
  std::string incoming;
  bool going = process.Send(frames::Frame(kind, request), &incoming, why);
  bool hello = false;
  for (;;) {
    if (!hello) {
      if (const std::string problem = HelloProblem(real, incoming); !problem.empty()) {
        *why = problem;
        return false;
      }
    }
    char got;
    std::string payload;
    while (frames::TakeFrame(&incoming, &got, &payload)) {
      if (got == frames::kRefused) {
        *why = real + ": " + payload;
        return false;
      }
      if (got == frames::kHello) {
        *why = ForeignBuild(real, payload);
        if (!why->empty()) return false;
        hello = true;
        continue;
      }
      switch (hello ? take(got, payload) : Took::kUnknown) {
        case Took::kWhole:
          return true;
        case Took::kMore:
          continue;
        case Took::kUnknown:
          *why = real + " sent what quirette does not know";
          return false;
      }
    }
    // What came before the helper went is handled first: a refusal says more.
    if (!going) return false;
    going = process.Receive(&incoming, true, why);
  }
}

// A PNG begins with these bytes.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// The pixels of an "rgb" answer; false when they are not as many as it says.
bool ReadPixels(const std::string& payload, int max_width, int max_height, Picture* pixels) {
  const std::size_t line = payload.find('\n');
  std::vector<double> size;
  if (line == std::string::npos ||
      !NumbersFromText(std::string_view(payload).substr(0, line), &size) || size.size() != 2 ||
      size[0] < 0 || size[1] < 0 || size[0] > max_width || size[1] > max_height)
    return false;
  Picture picture;
  picture.width = static_cast<int>(size[0]);
  picture.height = static_cast<int>(size[1]);
  if (payload.size() - line - 1 != std::size_t(3) * picture.width * picture.height) return false;
  picture.rgb.assign(payload.begin() + static_cast<long>(line) + 1, payload.end());
  *pixels = std::move(picture);
  return true;
}

}  // namespace

HelperSides::HelperSides(const std::string& pcl, paper::Size paper, const std::string& program) {
  std::string why;
  const bool drawn = Ask(
      program, paper, frames::kSides, pcl,
      [this](char kind, const std::string& payload) {
        if (kind == frames::kSide) {
          texts_.push_back(payload);
          return Took::kMore;
        }
        std::vector<double> edges;
        if (kind != frames::kSidesEnd || !NumbersFromText(payload, &edges) || edges.size() != 2)
          return Took::kUnknown;
        leftEdge_ = edges[0];
        rightEdge_ = edges[1];
        return Took::kWhole;
      },
      &why);
  if (!drawn) {
    texts_.clear();
    error_ = why.empty() ? "the PDF helper did not draw the sides" : why;
  }
}

const SideDrawing& HelperSides::Side(int index) {
  for (const auto& [at, side] : kept_)
    if (at == index) return side;
  SideDrawing side;
  if (index >= 0 && index < Count() && SideDrawingFromText(texts_[index], &side)) {
    // A side that was read is not read again until it falls out.
    kept_.emplace_back(index, std::move(side));
    if (kept_.size() > kKeptSides) kept_.pop_front();
    return kept_.back().second;
  }
  static const SideDrawing kNone;
  return kNone;
}

bool HelperPicture(const SideDrawing& side, int max_width, int max_height, std::string* png,
                   Picture* pixels, std::string* why, const std::string& program) {
  const std::string request = std::string(png ? "png " : "rgb ") +
                              NumbersText({double(max_width), double(max_height)}) + "\n" +
                              SideDrawingText(side);
  std::string answer;
  const bool drawn = Ask(
      program, paper::Size::kLetter, frames::kPicture, request,
      [&answer](char kind, const std::string& payload) {
        if (kind != frames::kPictured) return Took::kUnknown;
        answer = payload;
        return Took::kWhole;
      },
      why);
  if (!drawn) return false;
  if (png) {
    if (!answer.empty() && answer.compare(0, kPngSignature.size(), kPngSignature) != 0) {
      *why = "the PDF helper's picture is no PNG";
      return false;
    }
    *png = std::move(answer);
    return true;
  }
  if (!ReadPixels(answer, max_width, max_height, pixels)) {
    *why = "the PDF helper's picture is not as large as it says";
    return false;
  }
  return true;
}

}  // namespace render
