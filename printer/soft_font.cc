#include "printer/soft_font.h"

#include <bitset>
#include <memory>
#include <string>
#include <vector>

#include "platform/byte_file.h"
#include "platform/charset.h"
#include "platform/console.h"
#include "platform/exit.h"
#include "platform/keys.h"
#include "print/pcl.h"
#include "print/printer_output.h"
#include "printer/printer_ready.h"
#include "sink/printer.h"
#include "ui/cursor_shape.h"
#include "ui/field_editor.h"
#include "ui/file_picker.h"
#include "ui/screen_stack.h"

namespace {

const std::string kPclDeleteAllFonts = std::string(pcl::kEsc) + "*c0F";
const std::string kPclMakePermanent = std::string(pcl::kEsc) + "*c5F";
std::string PclFontId(int id) { return std::string(pcl::kEsc) + "*c" + std::to_string(id) + "D"; }

constexpr std::size_t kCopyBlock = 32767;
constexpr long kSilentPolls = 1000;
constexpr int kChooserMaxRows = 22;  // the frame stays above the bottom line

using SelectedFonts = std::bitset<256>;

void SendCommand(std::string_view command) { SendGroup(command); }

enum class DeleteAnswer { kYes, kNo, kLeave };

// The delete question's key: Y or y deletes, Esc leaves the loader, any
// other key (an extended one too) goes on without deleting.
DeleteAnswer ReadDeleteAnswer() {
  const KeyPress key = ReadKeyPress();
  if (key.Is(KeyEsc)) return DeleteAnswer::kLeave;
  return key.Is('Y') || key.Is('y') ? DeleteAnswer::kYes : DeleteAnswer::kNo;
}

void DrawEntry(const FileNameList& list, const FileListView& view, int index,
               const SelectedFonts& selected, bool highlighted) {
  bool marked = selected.test(static_cast<std::size_t>(index));
  if (highlighted) {
    console::TextColor(0);
    console::TextBackground(marked ? 14 : 7);
  } else {
    console::TextColor(marked ? 14 : 7);
    console::TextBackground(0);
  }
  ShowFileEntry(list, view, index, marked ? '*' : ' ');
}

void ChooseSoftFonts(std::string_view mask, FileNameList& list, SelectedFonts& selected) {
  SetCursor(kCursorHidden);
  int count = 0;
  FindFiles(mask, list, count);
  selected.reset();
  if (count == 0) {
    SetCursor(kCursorStartup);
    return;
  }
  // With the window reaching row 25 the line's last character would scroll
  // it away; above it the screen is blank, so scrolling that is harmless.
  console::Window(1, 1, 80, 24);
  ShowBottomLine("<space> to select, <enter> to load, <esc> to exit");
  console::TextBackground(0);
  FileListView view = MakeFileListView(count, kChooserMaxRows);
  OpenWindow(8, 1, 72, view.shownRows + 2, 7, "Available Files");
  SortByExtension(list, count);
  const int chosen = ChooseFromList(
      view, [&](int index, bool current) { DrawEntry(list, view, index, selected, current); },
      [&](int index, uint8_t key) {
        if (key == ' ') selected.flip(static_cast<std::size_t>(index));
      });

  PopScreen();
  console::Window(1, 1, 80, 24);
  SetCursor(kCursorStartup);
  if (chosen == 0) selected.reset();
}

// Waits until the printer takes a byte. False when the user gave up with
// Esc at the busy message. The message comes only after a read that found
// the printer still busy: a printer that has just become ready is not
// reported as an error, and its byte goes without a key press.
bool WaitUntilReady() {
  for (long polls = 1;; ++polls) {
    if (PrinterReady()) return true;
    if (polls <= kSilentPolls) continue;
    console::WriteLn();
    console::Write("\a");
    console::WriteLn("Printer error--Hit any key when ready");
    console::WriteLn("Esc key will abort");
    const KeyPress key = ReadKeyPress();
    if (key.extended) continue;
    if (key.Is(KeyEsc)) {
      if (PrinterReady()) SendCommand(pcl::kReset);
      return false;
    }
  }
}

// True when Esc is waiting; any other waiting key is dropped.
bool EscWaiting() {
  return console::KeyPressed() && ReadKeyPress().Is(KeyEsc);
}

// Sends one font file's bytes unchanged. False when the user stopped it.
bool SendFontFile(const std::string& name, std::vector<char>& buffer, long long* sent) {
  ByteFile file;
  if (!file.Open(name)) RunTimeError(kErrFileNotFound, "opening the soft font " + name);
  for (;;) {
    if (EscWaiting()) return false;
    std::size_t got = 0;
    for (int b; got < buffer.size() && (b = file.ReadByte()) >= 0;)
      buffer[got++] = static_cast<char>(b);
    for (std::size_t i = 0; i < got; ++i) {
      if (!WaitUntilReady()) return false;
      printer::Write(std::string_view(&buffer[i], 1));
      ++*sent;
    }
    printer::Flush();
    // A file that ends with a full block is done: no further look at the
    // keyboard may stop it short of its byte count and make-permanent.
    if (got < buffer.size() || file.Eof()) return true;
  }
}

void DownloadSoftFonts(std::string_view mask, const FileNameList& list,
                       const SelectedFonts& selected) {
  std::vector<char> buffer(kCopyBlock);
  std::string dir = DirectoryPart(mask);
  for (int p = 1; p <= kMaxListedFiles; ++p) {
    if (!selected.test(static_cast<std::size_t>(p))) continue;
    // The real name in full: a name cut short would open another file.
    std::string name = dir + list.names[p].str();
    console::Write("Loading " + charset::NameToCells(name) + " ");
    SendCommand(PclFontId(p));
    long long sent = 0;
    if (!SendFontFile(name, buffer, &sent)) {
      printer::Flush();
      return;
    }
    console::WriteLn(std::to_string(sent) + " bytes transfered.");
    SendCommand(kPclMakePermanent);
  }
  SendCommand(pcl::kReset);
}

}  // namespace

void LoadSoftFonts(std::string_view mask, paper::Size paper) {
  PushScreen();
  if (!PrinterReady() && !PrinterErrorPrompt()) {
    PopScreen();
    return;
  }
  console::TextColor(7);
  console::TextBackground(0);
  console::ClrScr();

  console::Write("Delete previously loaded fonts? ");
  DeleteAnswer answer = ReadDeleteAnswer();
  if (answer == DeleteAnswer::kLeave) {
    PopScreen();
    return;
  }
  if (answer == DeleteAnswer::kYes) {
    printer::BeginJob(SoftFontsJob(paper));
    SendCommand(kPclDeleteAllFonts);
    console::WriteLn();
    console::WriteLn("Fonts deleted");
    console::Delay(1000);
  }
  console::ClrScr();

  auto list = std::make_unique<FileNameList>();
  SelectedFonts selected;
  ChooseSoftFonts(mask, *list, selected);
  console::Window(1, 1, 80, 25);
  console::ClrScr();
  if (selected.any()) {
    printer::BeginJob(SoftFontsJob(paper));
    DownloadSoftFonts(mask, *list, selected);
  }
  list.reset();
  PopScreen();
}
