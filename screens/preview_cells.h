// A sheet side drawn in the cells of rows 2 to 24, for a terminal that
// shows no pictures: the sheet's outline, the fold between its halves (a
// full line where the centre rule is printed, dotted where it is not),
// above each half what it carries, and below that the first lines of its
// text, cut to the half's width.
#pragma once

#include <string>

#include "render/side_drawing.h"

// What stands above a half: "Page 12", "Page 12, blank", "Title page";
// empty for a half that is not shown (the cover standing alone).
struct HalfLabel {
  std::string text;
};

// leftEdge, rightEdge: where the halves' text begins on the job's sides
// (render::JobSides::TextEdge), so that a line keeps its indent; -1: at
// each half's leftmost mark.
void DrawSideInCells(const render::SideDrawing& side, const HalfLabel& left, const HalfLabel& right,
                     double leftEdge = -1, double rightEdge = -1);
