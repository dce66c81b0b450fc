#include "print/text_file.h"

#include "platform/charset.h"
#include "platform/program_state.h"
#include "settings/settings.h"

ByteFile TextFile;

namespace {

const bool textFileResetRegistered = (RegisterStateReset(CloseTextFile), true);

// Reads the whole text once and goes back to its start.
bool TextIsUtf8() {
  charset::Utf8Detector detector;
  while (!TextFile.Eof()) {
    std::size_t count;
    const uint8_t* bytes = TextFile.Buffered(&count);
    detector.Feed(bytes, count);
    TextFile.Skip(count);
  }
  TextFile.Seek(0);
  return detector.IsUtf8();
}

}  // namespace

bool OpenTextFile(std::string_view name, std::string* why) {
  bool opened = !name.empty() && TextFile.Open(name, why);
  printRun.textFileOpen = opened;
  printRun.textChanged = false;
  printRun.textCounted = opened ? TextFile.Stamp(true) : FileStamp{};
  printRun.utf8Text = opened && TextIsUtf8();
  printRun.replacedChars = 0;
  return opened;
}

bool TextStillAsCounted(bool digest) {
  if (printRun.textFileOpen && TextFile.Stamp(digest).SameVersion(printRun.textCounted)) return true;
  printRun.textChanged = true;
  return false;
}

void CloseTextFile() {
  if (TextFile.IsOpen()) TextFile.Close();
  printRun.textFileOpen = false;
}
