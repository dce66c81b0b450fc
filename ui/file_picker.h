// The file picker: a directory listing of the files a mask matches, and the
// pieces of it the soft-font chooser lists its files with.
#pragma once

#include <array>
#include <functional>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text.h"

constexpr int kMaxListedFiles = 200;

// Entries 1 to count hold real names as the directory has them (any length,
// any case); entry 0 is not used. Never more than kMaxListedFiles names.
struct FileNameList {
  std::array<Text<255>, kMaxListedFiles + 1> names;
};

// Four columns of names running down one column, then the next. A list
// taller than the window's room scrolls: firstRow is the list row on the
// window's first line.
struct FileListView {
  int count = 0;      // names in entries 1 to count
  int rows = 0;       // entries per column: count / 4 rounded up
  int shownRows = 0;  // list rows the window shows at once
  int firstRow = 1;
};
constexpr int kListColumnWidth = 15;
constexpr int kEntryWidth = 14;
// Room below the frame's top line: the picker's frame may end on row 25.
constexpr int kPickerMaxRows = 23;

FileListView MakeFileListView(int count, int maxShownRows);
// Scrolls so that entry index is shown; true when the view moved.
bool ScrollToEntry(FileListView& view, int index);
// The entry an arrow key (scan code) leads to; moves never wrap.
int MoveInList(const FileListView& view, int current, uint8_t scan);

// The loop of a list in its open window: the entry under the bar is drawn
// with current true; the arrows move it, Enter chooses it, Esc leaves, and
// any other character goes to onKey (which may be empty) before the entry is
// drawn again. Returns the entry chosen, or 0 after Esc.
int ChooseFromList(FileListView& view, const std::function<void(int index, bool current)>& draw,
                   const std::function<void(int index, uint8_t key)>& onKey);

// The directory search with its error box: hidden entries are left out and
// at most kMaxListedFiles names are kept (the first ones by name). count 0
// means the box has been shown and the window is rows 1 to 24.
void FindFiles(std::string_view mask, FileNameList& list, int& count);
// Ascending by the names as DOS would have them: upper case.
void SortByName(FileNameList& list, int count);
// Ascending by characters 10 to 12 of the upper-cased name, then 1 to 8.
void SortByExtension(FileNameList& list, int count);
// Draws entry index at its place in the window in force, in the current
// colours: the name (shortened to 12 characters), the marker, blanks to 14.
// An entry scrolled out of view is not drawn.
void ShowFileEntry(const FileNameList& list, const FileListView& view, int index, char marker);
// What the list shows for a name: at most 12 characters, a long name cut to
// 11 and "~", control characters and characters the screen lacks as "?".
std::string DisplayName(std::string_view name);
// The mask up to and including its last "\" or "/" (or its drive, "C:"),
// to stand before a listed name.
std::string DirectoryPart(std::string_view mask);

// The chosen file's name (the real name, with the mask's directory part), or
// empty when nothing matched or the user pressed Esc.
std::string PickFile(std::string_view mask);
