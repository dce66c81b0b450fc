// A whole job's PCL, held in memory, as the sheet sides a printer would put
// out, in that order: each side drawn by the renderer's interpreter when it
// is asked for. Only the sides last asked for are kept, so a long booklet
// costs the memory of its PCL and of a few sides.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>

#include "platform/paper_size.h"
#include "render/font_library.h"
#include "render/side_drawing.h"

namespace render {

class PclInterpreter;
class PclParser;

class JobSides {
 public:
  // paper: the sheets in the tray until the stream chooses a size.
  JobSides(std::string pcl, paper::Size paper);
  ~JobSides();
  JobSides(const JobSides&) = delete;
  JobSides& operator=(const JobSides&) = delete;

  // The sides the stream prints (each copy of a side is one).
  int Count() const { return count_; }
  // Side index (from 0, below Count()).
  const SideDrawing& Side(int index);
  FontLibrary& fonts() { return fonts_; }
  // Where the text of the halves begins: the leftmost mark left of the fold
  // and right of it on any side of the job, in points; -1 when none.
  double TextEdge(bool leftHalf) const { return leftHalf ? leftEdge_ : rightEdge_; }

 private:
  void Restart();
  void Take(const SideDrawing& side);
  void FeedUntil(int index);
  void NoteTextEdges(const SideDrawing& side);

  std::string pcl_;
  paper::Size paper_;
  FontLibrary fonts_;
  std::unique_ptr<PclInterpreter> interpreter_;
  std::unique_ptr<PclParser> parser_;
  std::size_t fed_ = 0;  // bytes of pcl_ the parser has had
  int emitted_ = 0;      // sides the interpreter has put out since the restart
  int count_ = 0;
  int wanted_ = 0;                                // the side last asked for
  double leftEdge_ = -1, rightEdge_ = -1;         // TextEdge
  std::deque<std::pair<int, SideDrawing>> kept_;  // index, side; the latest last
};

}  // namespace render
