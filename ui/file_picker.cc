/*
 * Turns a file mask into one chosen name. PickFile searches, sorts, opens a window sized to the
 * result, runs the selection loop, then restores the screen and puts the mask's directory part
 * before the name. Entries are numbered from 1, so 0 can mean no choice. Scrolling and drawing
 * both find an entry's row by a remainder of view.rows, so a view must come from a count of at
 * least 1. ChooseFromList only moves an index and leaves the drawing to its callback.
 */
#include "ui/file_picker.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/ascii.h"
#include "platform/charset.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/exit.h"
#include "platform/keys.h"
#include "ui/cursor_shape.h"
#include "ui/screen_stack.h"

namespace {

constexpr int kColumns = 4;
constexpr int kNoticeMs = 2000;
constexpr int kNoMoreFiles = 18;

// Characters 10 to 12, then 1 to 8, as many as the name has.
std::string ExtensionKey(std::string_view name) {
  std::string upper = UpperAscii(name);
  std::string key;
  // The test also keeps substr from throwing on a short name. LINEPRIN.R1L gives "R1LLINEPRIN";
  // B.R1P has five characters and gives just "B.R1P".
  if (upper.size() > 9) key = upper.substr(9, 3);
  key += upper.substr(0, 8);
  return key;
}

// The same bubble sort for both keys: equal keys never swap, so it is stable.
template <typename KeyOf>
void BubbleSort(FileNameList& list, int count, KeyOf key_of) {
  // Each pass leaves the greatest remaining key at bound + 1, so the next can stop one earlier. A
  // count of 0 or 1 makes no pass.
  for (int bound = count - 1; bound >= 1; --bound) {
    bool done = true;
    for (int i = 1; i <= bound; ++i) {
      if (key_of(list.names[i].view()) > key_of(list.names[i + 1].view())) {
        std::swap(list.names[i], list.names[i + 1]);
        done = false;
      }
    }
    if (done) break;
  }
}

void ShowSearchError(int dos_error) {
  OpenWindow(30, 10, 51, 12, 7, "");
  console::Write("\a");
  console::Write(dos_error == kErrPathNotFound ? "Directory not found" : "  File not found");
  console::Delay(kNoticeMs);
  CloseWindow();
  // CloseWindow leaves all 25 rows in force, so the limit of 24 must be set after it.
  console::Window(1, 1, 80, 24);
}

// Only the arrows act: a scan code that happens to equal the code of space,
// Enter or Esc (Alt-D is 0, 32) is not that key.
bool IsArrow(const KeyPress& key) {
  return key.IsScan(ScanUp) || key.IsScan(ScanDown) || key.IsScan(ScanLeft) ||
         key.IsScan(ScanRight);
}

}  // namespace

FileListView MakeFileListView(int count, int maxShownRows) {
  FileListView view;
  view.count = count;
  view.rows = (count + kColumns - 1) / kColumns;
  view.shownRows = std::min(view.rows, maxShownRows);
  return view;
}

bool ScrollToEntry(FileListView& view, int index) {
  // With 3 rows, entry 5 is in row 2 of the second column.
  int row = (index - 1) % view.rows + 1;
  int first = view.firstRow;
  if (row < first) first = row;
  // Moves no further than needed: with 23 rows shown, row 30 makes row 8 the first.
  if (row > first + view.shownRows - 1) first = row - view.shownRows + 1;
  bool moved = first != view.firstRow;
  view.firstRow = first;
  return moved;
}

int MoveInList(const FileListView& view, int current, uint8_t scan) {
  switch (scan) {
    case ScanUp:
      return current > 1 ? current - 1 : current;
    case ScanDown:
      return current < view.count ? current + 1 : current;
    case ScanLeft:
      return current - view.rows >= 1 ? current - view.rows : current;
    case ScanRight:
      // One column is view.rows entries. With 10 names in 3 rows, Right from 8 would reach 11, so
      // the bar stays.
      return current + view.rows <= view.count ? current + view.rows : current;
    default:
      return current;
  }
}

void FindFiles(std::string_view mask, FileNameList& list, int& count) {
  count = 0;
  std::vector<dosfs::DirEntry> found;
  int err = dosfs::FindFiles(mask, &found);
  for (const dosfs::DirEntry& e : found) {
    if (e.hidden) continue;
    // Tested before the increment, so the last entry written is 200, the array's final one.
    if (count == kMaxListedFiles) break;  // the rest are dropped
    list.names[++count] = e.name;
  }
  // The error matters only when no name was kept; a mask matching just hidden entries also ends
  // here.
  if (count == 0) ShowSearchError(err == kErrPathNotFound ? kErrPathNotFound : kNoMoreFiles);
}

void SortByName(FileNameList& list, int count) {
  BubbleSort(list, count, [](std::string_view n) { return UpperAscii(n); });
}

void SortByExtension(FileNameList& list, int count) { BubbleSort(list, count, ExtensionKey); }

std::string DisplayName(std::string_view name) {
  const std::string cells = charset::NameToCells(name);
  std::string shown = cells.substr(0, 12);
  if (cells.size() > 12) shown = shown.substr(0, 11) + "~";
  // A control character such as \a would act on the console instead of showing. Without the cast,
  // a signed char above 127 would count as below 32 and turn into "?".
  for (char& c : shown)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return shown;
}

void ShowFileEntry(const FileNameList& list, const FileListView& view, int index, char marker) {
  int row = (index - 1) % view.rows + 1 - (view.firstRow - 1);
  if (row < 1 || row > view.shownRows) return;
  // With 3 rows, entry 5 starts at 4 / 3 * 15 + 1 = column 16.
  int col = (index - 1) / view.rows * kListColumnWidth + 1;
  std::string text = DisplayName(list.names[index].view()) + marker;
  text.resize(kEntryWidth, ' ');
  console::GotoXY(col, row);
  console::Write(text);
}

std::string DirectoryPart(std::string_view mask) {
  std::size_t cut = mask.find_last_of("\\/");
  if (cut != std::string_view::npos) return std::string(mask.substr(0, cut + 1));
  // "C:*.TXT" lists the drive's directory; the chosen name must say so too.
  if (mask.size() >= 2 && mask[1] == ':') return std::string(mask.substr(0, 2));
  return {};
}

int ChooseFromList(FileListView& view, const std::function<void(int index, bool current)>& draw,
                   const std::function<void(int index, uint8_t key)>& onKey) {
  auto draw_all = [&] {
    // The last draw may have left the highlight colours in force, so they are reset before
    // clearing.
    console::TextColor(7);
    console::TextBackground(0);
    console::ClrScr();
    for (int i = 1; i <= view.count; ++i) draw(i, false);
  };
  draw_all();
  int current = 1;
  for (;;) {
    // Scrolling comes before the bar is drawn, because draw_all paints every entry as not current.
    if (ScrollToEntry(view, current)) draw_all();
    draw(current, true);
    const KeyPress key = ReadKeyPress();
    if (key.extended) {
      if (IsArrow(key)) {
        draw(current, false);
        current = MoveInList(view, current, key.code);
      }
      continue;
    }
    if (key.Is(KeyEnter)) return current;
    if (key.Is(KeyEsc)) return 0;
    if (onKey) onKey(current, key.code);
  }
}

std::string PickFile(std::string_view mask) {
  SetCursor(kCursorHidden);
  std::string dir = DirectoryPart(mask);
  auto list = std::make_unique<FileNameList>();
  int count = 0;
  FindFiles(mask, *list, count);
  // FindFiles has already shown its box and set the window, so only the cursor is left to restore.
  if (count == 0) {
    SetCursor(kCursorStartup);
    return {};
  }

  FileListView view = MakeFileListView(count, kPickerMaxRows);
  // The frame takes one row above and one below the list: 23 rows shown end it on row 25.
  OpenWindow(8, 1, 72, view.shownRows + 2, 7, "Available Files");
  SortByName(*list, count);
  const int chosen = ChooseFromList(
      view,
      [&](int index, bool current) {
        console::TextColor(current ? 0 : 7);
        console::TextBackground(current ? 7 : 0);
        ShowFileEntry(*list, view, index, ' ');
      },
      {});

  // Copied out before the list that holds it is freed.
  const std::string name = chosen > 0 ? list->names[chosen].str() : std::string();
  list.reset();
  PopScreen();
  console::Window(1, 1, 80, 24);
  SetCursor(kCursorStartup);
  if (chosen == 0) return {};
  // Not cut: a shortened path would name another file.
  return dir + name;
}
