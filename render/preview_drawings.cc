/*
 * Talks to the PDF helper in framed requests and answers, and turns the answers into side
 * drawings, PNG bytes or pixels. HelperSession carries one conversation: Start runs the process,
 * then Ask sends a request and passes the frames that come back to its caller's function.
 * HelperSides keeps one session open, learns the number of sides in its constructor and fetches
 * each side when it is wanted. HelperPicture starts a session for a single picture and ends it on
 * return. Answers are checked before use, and a session that has failed stays failed.
 */
#include "render/preview_drawings.h"

#include <cmath>

#include "render/pdf_frames.h"
#include "render/side_drawing_text.h"

namespace render {
namespace {

constexpr std::size_t kKeptSides = 4;
// More than the sheets of the largest booklet have sides.
constexpr double kMostSides = 1 << 20;
using Took = HelperSession::Took;

// A PNG begins with these bytes.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

// The pixels of an "rgb" answer; false when they are not as many as it says.
bool ReadPixels(const std::string& payload, int max_width, int max_height, Picture* pixels) {
  // The payload is a line "WIDTH HEIGHT", then three bytes a pixel. "2 1" must be followed by
  // exactly 6 bytes, so "abcde" is refused. The limits are checked before the casts to int, and
  // *pixels is written only when everything fits.
  const std::size_t line = payload.find('\n');
  std::vector<double> size;
  if (line == std::string::npos ||
      !NumbersFromText(std::string_view(payload).substr(0, line), &size) || size.size() != 2 ||
      size[0] < 0 || size[1] < 0 || size[0] > max_width || size[1] > max_height)
    return false;
  Picture picture;
  picture.width = static_cast<int>(size[0]);
  picture.height = static_cast<int>(size[1]);
  // The product is taken in size_t, so that a large width and height do not overflow an int.
  if (payload.size() - line - 1 != std::size_t(3) * picture.width * picture.height) return false;
  picture.rgb.assign(payload.begin() + static_cast<long>(line) + 1, payload.end());
  *pixels = std::move(picture);
  return true;
}

}  // namespace

// The helper's hello is not awaited here. The first Ask checks it, so a helper from another build
// starts well and fails there.
bool HelperSession::Start(const std::string& program, paper::Size paper, std::string* why) {
  going_ = StartPdfHelper(&process_, program, paper, &real_, why);
  return going_;
}

// Bytes after a whole answer stay in incoming_ for the next call, so requests and answers must
// keep in step. Any false return ends the session: later calls fail at once with a reason.
bool HelperSession::Ask(char kind, std::string_view request, const Take& take, std::string* why) {
  if (!going_) {
    *why = stopped_.empty() ? real_ + " has stopped" : stopped_;
    return false;
  }
  going_ = process_.Send(frames::Frame(kind, request), &incoming_, why);
  // A failed send or receive does not end the loop at once. The frames already in incoming_ are
  // read one last time, since they may hold the answer or a refusal.
  bool wentOn = going_;
  for (;;) {
    // Until the hello is accepted, the raw bytes are looked at before a frame is taken from them,
    // so output that is no frame at all gets its own message.
    if (!hello_) {
      if (const std::string problem = HelloProblem(real_, incoming_); !problem.empty()) {
        *why = problem;
        return going_ = false;
      }
    }
    char got;
    std::string payload;
    while (frames::TakeFrame(&incoming_, &got, &payload)) {
      if (got == frames::kRefused) {
        *why = real_ + ": " + payload;
        return going_ = false;
      }
      if (got == frames::kHello) {
        if (std::string foreign = ForeignBuild(real_, payload); !foreign.empty()) {
          *why = std::move(foreign);
          return going_ = false;
        }
        hello_ = true;
        continue;
      }
      // A frame that comes before the hello never reaches take.
      switch (hello_ ? take(got, payload) : Took::kUnknown) {
        case Took::kWhole:
          // A helper that has gone since answered all the same.
          if (!wentOn) {
            going_ = false;
            stopped_ = *why;
          }
          return true;
        case Took::kMore:
          continue;
        case Took::kUnknown:
          *why = real_ + " sent what quirette does not know";
          return going_ = false;
      }
    }
    // What came before the helper went is handled first: a refusal says more.
    if (!wentOn) return going_ = false;
    wentOn = process_.Receive(&incoming_, true, why);
  }
}

HelperSides::HelperSides(std::string pcl, paper::Size paper, const std::string& program) {
  std::string why;
  const bool counted =
      helper_.Start(program, paper, &why) &&
      helper_.Ask(
          frames::kSides, pcl,
          [this](char kind, const std::string& payload) {
            // The answer is the count and the two text edges, as in "2 -1 -1". The count must be
            // whole and within range before it is cast, so "1.5 -1 -1" and "-3 -1 -1" are refused.
            std::vector<double> end;
            if (kind != frames::kSidesEnd || !NumbersFromText(payload, &end) || end.size() != 3 ||
                end[0] < 0 || end[0] > kMostSides || end[0] != std::floor(end[0]))
              return Took::kUnknown;
            count_ = static_cast<int>(end[0]);
            leftEdge_ = end[1];
            rightEdge_ = end[2];
            return Took::kWhole;
          },
          &why);
  if (!counted) Fail(why);
}

// The first failure keeps its reason. error_ must not stay empty, because failed() reads it, and a
// count of 0 makes Side return the empty drawing from then on.
void HelperSides::Fail(const std::string& why) {
  if (failed()) return;
  error_ = why.empty() ? "the PDF helper did not draw the sides" : why;
  count_ = 0;
  kept_.clear();
}

const SideDrawing& HelperSides::Side(int index) {
  for (const auto& [at, side] : kept_)
    if (at == index) return side;
  // Static, because the caller gets a reference that outlives this call.
  static const SideDrawing kNone;
  if (index < 0 || index >= Count()) return kNone;
  SideDrawing side;
  std::string why;
  const bool drawn = helper_.Ask(
      frames::kSide, NumbersText({double(index)}),
      [&side](char kind, const std::string& payload) {
        return kind == frames::kSide && SideDrawingFromText(payload, &side) ? Took::kWhole
                                                                            : Took::kUnknown;
      },
      &why);
  if (!drawn) {
    Fail(why);
    return kNone;
  }
  // Adding and removing at the ends of a deque leaves references to its other elements valid. A
  // fifth side drops the one fetched longest ago, and Fail drops them all.
  kept_.emplace_back(index, std::move(side));
  if (kept_.size() > kKeptSides) kept_.pop_front();
  return kept_.back().second;
}

bool HelperPicture(const SideDrawing& side, int max_width, int max_height, std::string* png,
                   Picture* pixels, std::string* why, const std::string& program) {
  // The first line gives the form and the limits, as "rgb 400 300"; the side's drawing text
  // follows it.
  const std::string request = std::string(png ? "png " : "rgb ") +
                              NumbersText({double(max_width), double(max_height)}) + "\n" +
                              SideDrawingText(side);
  std::string answer;
  HelperSession helper;
  const bool drawn = helper.Start(program, paper::Size::kLetter, why) &&
                     helper.Ask(
                         frames::kPicture, request,
                         [&answer](char kind, const std::string& payload) {
                           if (kind != frames::kPictured) return Took::kUnknown;
                           answer = payload;
                           return Took::kWhole;
                         },
                         why);
  if (!drawn) return false;
  if (png) {
    // An empty answer is let through, as it stands for a picture with no pixels.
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
