// What the preview shows, drawn by the PDF helper (render/pdf_helper.h) so
// that the program itself never loads cairo, pango or fontconfig: the sides
// of a whole job as the helper's interpreter reads its PCL, from a helper
// that runs while they are looked at, and a side's picture, from a helper
// run for it alone. A helper that cannot be run, refuses or fails leaves a
// failure with its reason, never half an answer.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/helper_process.h"
#include "platform/paper_size.h"
#include "platform/picture.h"
#include "render/pdf_helper.h"
#include "render/side_drawing.h"

namespace render {

// What one helper is asked and answers, in turn.
class HelperSession {
 public:
  // What the caller makes of one frame of an answer.
  enum class Took { kMore, kWhole, kUnknown };
  using Take = std::function<Took(char kind, const std::string& payload)>;

  // Runs the helper at program. False with *why.
  bool Start(const std::string& program, paper::Size paper, std::string* why);
  // Hands the helper one request, and take each frame of its answer until
  // take has it whole. False with *why.
  bool Ask(char kind, std::string_view request, const Take& take, std::string* why);

 private:
  HelperProcess process_;
  std::string real_;      // where the helper was run from
  std::string incoming_;  // what it wrote that is not handled yet
  bool hello_ = false;    // it said it comes from this build
  bool going_ = false;
  std::string stopped_;  // why it has gone, when it went after an answer
};

// The sheet sides a job's PCL prints, in that order (render::JobSides, in
// the helper, which keeps the PCL and reads it again for a side behind it).
class HelperSides {
 public:
  // paper: the sheets in the tray until the stream chooses a size. The PCL
  // goes to the helper: the program keeps none of it.
  HelperSides(std::string pcl, paper::Size paper, const std::string& program = PdfHelperPath());

  // The helper could not draw the sides, or stopped: error() says why.
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  int Count() const { return count_; }
  // Side index (from 0, below Count()); an empty side once the helper has
  // failed. The reference lasts until a few other sides have been asked for.
  const SideDrawing& Side(int index);
  // As JobSides::TextEdge.
  double TextEdge(bool leftHalf) const { return leftHalf ? leftEdge_ : rightEdge_; }

 private:
  void Fail(const std::string& why);

  HelperSession helper_;
  int count_ = 0;
  std::deque<std::pair<int, SideDrawing>> kept_;  // index, side; the latest last
  double leftEdge_ = -1, rightEdge_ = -1;
  std::string error_;
};

// The side scaled to the largest size that fits max_width x max_height
// pixels (render::DrawSidePicture, in the helper): as a PNG file's bytes in
// *png when png is given, else as pixels in *pixels. An empty answer for a
// size below one pixel. False with *why.
bool HelperPicture(const SideDrawing& side, int max_width, int max_height, std::string* png,
                   Picture* pixels, std::string* why, const std::string& program = PdfHelperPath());

}  // namespace render
