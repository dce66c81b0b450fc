/*
 * Shows a booklet's sheet sides on the console one view at a time, until the user goes back, asks
 * to print or a drawing fails. ShowPreview hands the job to a Preview, whose Run loop reads keys,
 * moves an index through a list of views and calls Draw when the view changes. A view names the
 * side index behind its left and its right half, -1 for an empty one; PrintingOrder and
 * ReadingOrder build these lists from the same sides. Draw turns a view into one drawing and shows
 * it as a terminal picture or in character cells. The reason for a failure travels back to the
 * caller in the job's failure text.
 */
#include "screens/preview_screen.h"

#include <algorithm>
#include <memory>

#include "platform/console.h"
#include "platform/keys.h"
#include "platform/picture_sequences.h"
#include "platform/terminal_graphics.h"
#include "render/side_spread.h"
#include "screens/preview_cells.h"
#include "ui/cursor_shape.h"
#include "ui/field_editor.h"
#include "ui/form.h"

namespace {

// Rows 2 to 24 hold the picture, which leaves row 1 for the title and row 25 for the key hints.
constexpr int kPictureTop = 2, kPictureRows = 23, kScreenCols = 80;

constexpr std::string_view kPrintingKeys =
    "PgDn/PgUp next/prev, Home/End first/last, R reading order, F2 print, Esc back";
constexpr std::string_view kReadingKeys =
    "PgDn/PgUp next/prev, Home/End first/last, R printing order, F2 print, Esc back";

std::string PageLabel(const PreviewJob& job, int page) {
  std::string label = "Page " + std::to_string(page);
  // blank is indexed by the page number itself; a page past its end counts as not blank.
  if (page < static_cast<int>(job.blank.size()) && job.blank[page]) label += ", blank";
  return label;
}

// Where a page lies: the side that carries it.
int SideOfPage(const PreviewJob& job, int page) {
  for (std::size_t i = 0; i < job.sides.size(); ++i)
    if (job.sides[i].leftPage == page || job.sides[i].rightPage == page) return int(i);
  // The views take -1 as an empty half, so a page that no side carries is shown as nothing.
  return -1;
}

// Sheet number 0 marks the title sheet; -1 means the job has none.
int CoverSide(const PreviewJob& job) {
  for (std::size_t i = 0; i < job.sides.size(); ++i)
    if (job.sides[i].sheet == 0) return int(i);
  return -1;
}

// In reading order the halves may come from two different sides, so a label takes the page of its
// own half of the side given. The empty label for -1 makes DrawSideInCells leave that half bare.
HalfLabel LabelOf(const PreviewJob& job, int from, bool leftHalf) {
  if (from < 0) return {};
  const PreviewSide& side = job.sides[from];
  if (side.sheet == 0) return {leftHalf ? "Back of the title page" : "Title page"};
  return {PageLabel(job, leftHalf ? side.leftPage : side.rightPage)};
}

// The picture of a view over the cells of rows 2 to 24, centred, drawn by
// the helper for the terminal's cell size (again when that changes). False
// with *why when the helper cannot draw it.
bool ShowPicture(const render::SideDrawing& drawing, Graphics graphics, std::string* why) {
  int cellWidth = 0, cellHeight = 0;
  CellPixels(&cellWidth, &cellHeight);
  const double across = drawing.width / cellWidth, down = drawing.height / cellHeight;
  // The tighter of the two limits sets the scale, which keeps the proportions. A 792 by 612
  // drawing with 8 by 16 cells is 99 cells across and 38.25 down; 23 / 38.25 is the smaller ratio,
  // giving 60 columns by 23 rows, placed at column 11, row 2.
  const double scale = std::min(kScreenCols / across, kPictureRows / down);
  const int cols = std::clamp(int(across * scale + 0.5), 1, kScreenCols);
  const int rows = std::clamp(int(down * scale + 0.5), 1, kPictureRows);
  struct Shown {
    int cellWidth = 0, cellHeight = 0;
    std::string bytes;
  };
  // The overlay's callback holds these by value, so it does not depend on this function's locals,
  // and copies of the lambda share one cache.
  auto side = std::make_shared<const render::SideDrawing>(drawing);
  auto shown = std::make_shared<Shown>();
  auto draw = [side, shown, graphics, cols, rows](int cell_width, int cell_height,
                                                  std::string* why) {
    // cols and rows stay fixed, so a new cell size changes only the pixels asked for. The size is
    // recorded after a successful draw, so a failed one is tried again at the next call.
    if (shown->cellWidth == cell_width && shown->cellHeight == cell_height) return true;
    std::string png;
    Picture pixels;
    if (!render::HelperPicture(*side, cols * cell_width, rows * cell_height,
                               graphics == Graphics::kKitty ? &png : nullptr, &pixels, why))
      return false;
    shown->bytes = graphics == Graphics::kKitty ? KittyShow(png, cols, rows) : SixelShow(pixels);
    shown->cellWidth = cell_width;
    shown->cellHeight = cell_height;
    return true;
  };
  // Drawing once before the overlay is set lets a failure reach the caller; the callback then
  // finds the bytes ready for this cell size.
  if (!draw(cellWidth, cellHeight, why)) return false;
  PictureOverlay overlay;
  overlay.col = 1 + (kScreenCols - cols) / 2;
  overlay.row = kPictureTop + (kPictureRows - rows) / 2;
  overlay.cols = cols;
  overlay.rows = rows;
  // A picture the helper fails to draw after a resize is left out.
  overlay.show = [draw, shown](int cell_width, int cell_height) {
    std::string ignored;
    return draw(cell_width, cell_height, &ignored) ? shown->bytes : std::string();
  };
  if (graphics == Graphics::kKitty) overlay.remove = KittyRemove();
  console::Backend()->SetPicture(&overlay);
  return true;
}

// Keeps at_ a valid index into views_: Move checks the range and ToggleOrder resets it with the
// new list. The job is held by reference and must outlive the object.
class Preview {
 public:
  explicit Preview(PreviewJob& job) : job_(job), graphics_(TerminalGraphics()) {
    views_ = PrintingOrder(job);
  }
  PreviewEnd Run();

 private:
  // False when the side or its picture cannot be drawn (job_.failure says
  // why).
  bool Draw();
  void ToggleOrder();
  bool Move(int to);

  PreviewJob& job_;
  Graphics graphics_;
  bool reading_ = false;
  std::vector<PreviewView> views_;
  int at_ = 0;
};

bool Preview::Draw() {
  const PreviewView& view = views_[at_];
  console::Window(1, 1, 80, 25);
  console::TextColor(kFormForeground);
  console::TextBackground(kFormBackground);
  console::ClrScr();
  WriteAt(1, 1, view.title);
  const std::string_view order = reading_ ? "reading order" : "printing order";
  // Ends in column 79: the 14 characters of "printing order" start at column 66.
  WriteAt(kScreenCols - static_cast<int>(order.size()), 1, order);
  WriteAt(1, 25, reading_ ? kReadingKeys : kPrintingKeys);
  render::SideDrawing drawing;
  // Both halves from one side means the sheet side as printed, so it needs no joining. The middle
  // pages in reading order can take this path too.
  if (view.leftFrom >= 0 && view.leftFrom == view.rightFrom) {
    drawing = job_.drawings->Side(view.leftFrom);
  } else {
    // Copied first: asking for the second side may drop the first.
    const render::SideDrawing left =
        view.leftFrom >= 0 ? job_.drawings->Side(view.leftFrom) : render::SideDrawing{};
    const render::SideDrawing* right =
        view.rightFrom >= 0 ? &job_.drawings->Side(view.rightFrom) : nullptr;
    drawing = render::Spread(view.leftFrom >= 0 ? &left : nullptr, right);
  }
  // Checked after the last request for a side, so that a drawing from a failed request is never
  // shown.
  if (job_.drawings->failed()) {
    job_.failure = job_.drawings->error();
    return false;
  }
  if (graphics_ == Graphics::kCells) {
    DrawSideInCells(drawing, LabelOf(job_, view.leftFrom, true),
                    LabelOf(job_, view.rightFrom, false), job_.drawings->TextEdge(true),
                    job_.drawings->TextEdge(false));
  } else if (!ShowPicture(drawing, graphics_, &job_.failure)) {
    return false;
  }
  console::GotoXY(1, 25);
  return true;
}

// The other order, at the view that shows the page (or the cover) shown now.
void Preview::ToggleOrder() {
  const PreviewView& now = views_[at_];
  // Read before views_ is replaced, since now refers into the old list. The right half goes first:
  // from "Pages 2-3" the printing order opens at the side with page 3.
  const int from = now.rightFrom >= 0 ? now.rightFrom : now.leftFrom;
  reading_ = !reading_;
  views_ = reading_ ? ReadingOrder(job_) : PrintingOrder(job_);
  at_ = 0;
  for (std::size_t i = 0; i < views_.size(); ++i)
    if (views_[i].rightFrom == from || views_[i].leftFrom == from) {
      at_ = int(i);
      break;
    }
}

// The result tells Run whether to redraw; past either end it beeps and the view stays.
bool Preview::Move(int to) {
  if (to < 0 || to >= static_cast<int>(views_.size())) {
    ErrorBeep();
    return false;
  }
  at_ = to;
  return true;
}

// Every way out of the loop is a break, so the picture is taken down and the caller's cursor shape
// restored even after a failed draw.
PreviewEnd Preview::Run() {
  const uint16_t cursor = console::CursorShape();
  SetCursor(kCursorHidden);
  PreviewEnd end = PreviewEnd::kBack;
  bool redraw = true;
  for (;;) {
    if (redraw && !Draw()) {
      end = PreviewEnd::kFailed;
      break;
    }
    const KeyPress key = ReadKeyPress();
    redraw = false;
    if (key.Is(KeyEsc)) break;
    if (key.IsScan(ScanF2)) {
      end = PreviewEnd::kPrint;
      break;
    }
    if (key.IsScan(ScanPgDn) || key.IsScan(ScanRight) || key.Is(' ')) {
      redraw = Move(at_ + 1);
    } else if (key.IsScan(ScanPgUp) || key.IsScan(ScanLeft)) {
      redraw = Move(at_ - 1);
    } else if (key.IsScan(ScanHome)) {
      redraw = Move(0);
    } else if (key.IsScan(ScanEnd)) {
      redraw = Move(static_cast<int>(views_.size()) - 1);
    } else if (key.Is('r') || key.Is('R')) {
      ToggleOrder();
      redraw = true;
    } else {
      ErrorBeep();
    }
  }
  if (graphics_ != Graphics::kCells) console::Backend()->SetPicture(nullptr);
  console::SetCursorShape(cursor);
  return end;
}

}  // namespace

std::vector<PreviewView> PrintingOrder(const PreviewJob& job) {
  std::vector<PreviewView> views;
  for (std::size_t i = 0; i < job.sides.size(); ++i) {
    const PreviewSide& side = job.sides[i];
    std::string title = "Cover";
    if (side.sheet > 0)
      title = "Sheet " + std::to_string(side.sheet) + " of " + std::to_string(job.sheetCount) +
              (side.front ? ", front" : ", back");
    // The same index for both halves makes Draw show the side whole.
    views.push_back({title, int(i), int(i)});
  }
  return views;
}

std::vector<PreviewView> ReadingOrder(const PreviewJob& job) {
  std::vector<PreviewView> views;
  // The title sheet wraps the booklet: its right half is what one sees first.
  if (const int cover = CoverSide(job); cover >= 0) views.push_back({"Cover", -1, cover});
  if (job.pageCount > 0) views.push_back({"Page 1", -1, SideOfPage(job, 1)});
  // Eight pages give 1, 2-3, 4-5, 6-7 and 8. The pairing relies on an even page count, with even
  // pages on left halves and odd ones on right halves.
  for (int left = 2; left < job.pageCount; left += 2)
    views.push_back({"Pages " + std::to_string(left) + "-" + std::to_string(left + 1),
                     SideOfPage(job, left), SideOfPage(job, left + 1)});
  if (job.pageCount > 1)
    views.push_back({"Page " + std::to_string(job.pageCount), SideOfPage(job, job.pageCount), -1});
  return views;
}

PreviewEnd ShowPreview(PreviewJob& job) {
  // A job with sides gives at least one view in printing order, which the first Draw needs.
  if (job.sides.empty() || !job.drawings) return PreviewEnd::kBack;
  return Preview(job).Run();
}
