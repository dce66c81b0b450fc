// The editor kit: a small full-screen text editor working on one
// EditorState. It loads a file into lines, lets the user edit them inside a
// window of the screen until an exit key sequence, and saves them back with
// a backup. It draws only into the screen model and reads keys only through
// the console.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"
#include "platform/text.h"

// Called by the kit on every keyboard poll while it waits for a key. kind 1
// reports a change of the lock keys (flags: bit 4 Scroll, 5 Num, 6 Caps
// Lock); any other kind is a plain poll.
using EditorStatusHookFn = void (*)(uint16_t kind, uint16_t flags);

constexpr uint16_t kEditorLockReport = 1;
constexpr uint16_t kEditorPlainPoll = 0;

// Options word bits of EditorStart.
constexpr uint16_t kEditorInsertMode = 1;
constexpr uint16_t kEditorAutoIndent = 2;

// What the kit keeps back of its buffer for its own tables: a 65504-byte
// buffer holds 51032 bytes of text.
constexpr std::size_t kEditorBufferReserve = 14472;

// Returned by EditorRun for the kit's own exit command (F10, Ctrl-K D).
constexpr int kEditorOwnExit = -1;

enum EditorLoadResult { kLoadOk = 0, kLoadCannotOpen = 1, kLoadTooLarge = 2 };
enum EditorSaveResult {
  kSaveOk = 0,
  kSaveCannotCreate = 1,
  kSaveWriteFailed = 2,
  kSaveCloseFailed = 3,
};

// One key press: a character code, or an extended key's scan code.
using EditorKey = KeyPress;

struct EditorState {
  // The editing window, screen columns and rows counted from 0. The front
  // end reads these and may change right between runs.
  uint8_t left = 0, top = 0, right = 0, bottom = 0;

  std::vector<std::string> lines{std::string()};  // never empty
  std::size_t textBytes = 0;                      // sum of the line lengths, line ends not counted
  std::size_t capacity = 0;                       // most bytes the saved text may hold
  // The line end after each line but the last, as loaded, so that a save
  // gives back the bytes of every line it did not touch.
  std::vector<std::string> lineEnds;
  std::string lineEnd = "\r\n";  // the file's first kind, for each new line end
  // A UTF-8 text is edited by characters and keeps its byte-order mark, which
  // is not shown; any other text is edited byte by byte in code page 437.
  bool utf8 = false;
  std::string byteOrderMark;

  std::string fileName;  // the name the file is opened and saved by, never cut
  Text<71> path;         // the full path as shown

  std::size_t row = 0;         // cursor line
  std::size_t column = 0;      // cursor byte within the line, always at a character's start
  std::size_t wantColumn = 0;  // screen column kept by moves up and down
  std::size_t topLine = 0;     // first line in the window
  std::size_t leftColumn = 0;  // first screen column of the text in the window

  bool insertMode = true;
  bool autoIndent = true;
  bool modified = false;
  std::string saveFailure;  // why the last save failed, in the system's words
  bool started = false;

  std::vector<std::vector<EditorKey>> exitKeys;
  EditorStatusHookFn hook = nullptr;
  int lastLocks = -1;  // lock flags last reported; -1 before the first poll
};

// Prepares state for a buffer of bufferSize bytes and the window given in
// screen numbering from 1. exitKeyTable: entries of a length byte and that
// many key codes (0 and a scan code for an extended key), ended by 0.
// 0 ready; 1 no memory for the buffer; 2 a buffer too small to hold text.
int EditorStart(EditorState& state, uint16_t bufferSize, int left, int top, int right, int bottom,
                bool retraceSync, uint16_t options, std::string_view defaultExtension,
                std::span<const uint8_t> exitKeyTable, EditorStatusHookFn hook);
// Loads the file named; see EditorLoadResult. On any failure the text is empty.
int EditorLoad(EditorState& state, std::string_view name);
// The full path of the loaded file as shown: upper case, at most 71 characters.
std::string EditorPath(const EditorState& state);
// Cursor and view to the start of the text; the text counts as unchanged.
void EditorRewind(EditorState& state);
// Lets the user edit until an exit sequence: its index in the exit key table,
// or kEditorOwnExit for F10 and Ctrl-K D. startKeys act as if typed first.
int EditorRun(EditorState& state, std::string_view startKeys);
bool EditorIsModified(const EditorState& state);
// Saves the text followed by one byte 26; see EditorSaveResult.
int EditorSave(EditorState& state, bool makeBackup);
void EditorClose(EditorState& state);

// Writes text straight into the screen at (col, row), screen numbering from
// 1. A byte 255 and a number n switch to the kit's colour n (1 to 4); every
// call starts in colour 1.
void ScreenWrite(int col, int row, std::string_view text);
// The attribute of the kit's colour n (1 to 4).
uint8_t EditorColour(int n);

// The backup name of a file: its extension replaced by "BAK", or ".BAK"
// appended when the last name has none.
std::string BackupName(std::string_view name);

// The text as it will be saved, without the final byte 26.
std::string EditorText(const EditorState& state);
// Bytes the text takes when saved, line ends counted, the byte 26 not.
std::size_t EditorTextSize(const EditorState& state);
