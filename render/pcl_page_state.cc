/*
 * Derives the logical page's margins, text length and starting cursor from the paper, orientation
 * and line spacing.
 */
#include "render/pcl_page_state.h"

#include <cmath>

namespace render {

using namespace pcl_units;

PageState::PageState(paper::Size paperInTray) : paper(paperInTray) { StartLogicalPage(); }

void PageState::StartLogicalPage() {
  left = 0;
  right = PageWidth();
  SetTopMargin(kInch / 2);
  x = 0;
  y = TopOfText();
}

void PageState::SetTopMargin(double topMargin) {
  top = topMargin;
  double room = PageLength() - top - kInch / 2;
  // Upright Letter with default margin and spacing: 7200 / 120 gives 60 lines. kSlack keeps
  // rounding from losing one.
  int lines = vmi > 0 && room > 0 ? int(std::floor(room / vmi + kSlack)) : 0;
  textLength = lines * vmi;
}

void PageState::FontChanged() {
  // PclInterpreter::Hmi() works out the new value when next asked.
  hmiStale = true;
  hmiByCommand = false;
}

double PageState::SheetX(double logicalX) const {
  // The logical page sits in the middle of the sheet's width.
  double sheet = (landscape ? paper::HeightPoints(paper) : paper::WidthPoints(paper)) * kPoint;
  // Upright Letter: (6120 - 5760) / 2 is 180 decipoints, so x = 0 lies 18 points in.
  return ((sheet - PageWidth()) / 2 + logicalX) / kPoint;
}

}  // namespace render
