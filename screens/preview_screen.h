// The preview: the job's sheet sides on the screen before any paper is
// used, one at a time, in printing order (sheet by sheet, front and back,
// as the paper comes out) or in reading order (the pages of the folded
// booklet as spreads). A picture where the terminal shows one, a drawing in
// cells elsewhere.
#pragma once

#include <string>
#include <vector>

#include "render/preview_drawings.h"

// One side as the job prints it, in the order of the job's sides.
struct PreviewSide {
  int sheet = 0;  // from 1; 0 for the cover
  bool front = true;
  int leftPage = 0, rightPage = 0;  // booklet pages from 1; 0 on the cover
};

struct PreviewJob {
  std::vector<PreviewSide> sides;  // as drawings has them
  int sheetCount = 0;
  int pageCount = 0;        // pages of the booklet, blank ones too
  std::vector<bool> blank;  // by booklet page: lies beyond the text
  render::HelperSides* drawings = nullptr;
  std::string failure;  // why a side could not be drawn (kFailed)
};

enum class PreviewEnd { kBack, kPrint, kFailed };

// Shows the job until Esc (kBack) or F2 (kPrint), or until a side cannot be
// drawn (kFailed, with job.failure). The screen it leaves is the
// preview's; the caller gives back what was beneath.
PreviewEnd ShowPreview(PreviewJob& job);

// The views of the job in one order: the top line's words and which side
// shows each half (-1: that half is not shown).
struct PreviewView {
  std::string title;
  int leftFrom = -1, rightFrom = -1;
};
std::vector<PreviewView> PrintingOrder(const PreviewJob& job);
std::vector<PreviewView> ReadingOrder(const PreviewJob& job);
