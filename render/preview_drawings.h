// What the preview shows, drawn by the PDF helper (render/pdf_helper.h) so
// that the program itself never loads cairo, pango or fontconfig: the sides
// of a whole job as the helper's interpreter reads its PCL, and a side's
// picture, each asked of a helper run for it alone. A helper that cannot be
// run, refuses or fails leaves a failure with its reason, never half an
// answer.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/paper_size.h"
#include "platform/picture.h"
#include "render/pdf_helper.h"
#include "render/side_drawing.h"

namespace render {

// The sheet sides a job's PCL prints, in that order (render::JobSides, in
// the helper). Each is kept as the helper wrote it and read when asked for.
class HelperSides {
 public:
  // paper: the sheets in the tray until the stream chooses a size.
  HelperSides(const std::string& pcl, paper::Size paper,
              const std::string& program = PdfHelperPath());

  // The helper could not draw the sides: error() says why.
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }
  int Count() const { return static_cast<int>(texts_.size()); }
  // Side index (from 0, below Count()); the reference lasts until a few
  // other sides have been asked for.
  const SideDrawing& Side(int index);
  // As JobSides::TextEdge.
  double TextEdge(bool leftHalf) const { return leftHalf ? leftEdge_ : rightEdge_; }

 private:
  std::vector<std::string> texts_;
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
