#include "print/text_file.h"

#include <time.h>

#include "platform/charset.h"
#include "platform/printer.h"
#include "platform/program_state.h"
#include "settings/settings.h"

ByteFile TextFile;

namespace {

const bool textFileResetRegistered = (RegisterStateReset(CloseTextFile), true);

// A write sets a file's time from the system clock, which moves on: a text
// last written well before it was counted cannot be rewritten later without
// its time changing as well. Only a text written just now (within the
// clock's coarse tick, counted generously) could be rewritten in place to
// the same size and time, and only its bytes need a digest to tell.
bool WrittenJustNow(const FileStamp& stamp) {
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return stamp.modifiedSec >= now.tv_sec - 2;
}

// How far the text's encoding has been decided: a long text is read for it
// a block at open, then as the scan reads it, and what the scan left unread
// after the scan, which refuses a text past the limit without reading the
// rest.
struct EncodingCount {
  charset::Utf8Detector detector;
  int64_t readTo = -1;  // where the bytes not yet fed begin; -1 when every byte was fed
};
EncodingCount& Counting() { return ModuleState<EncodingCount>(); }

// Feeds the bytes of a read that go on from where the detector stands; a
// read elsewhere (again, or past a gap) is left to DecideTextEncoding.
void FeedRead(const uint8_t* bytes, std::size_t n, int64_t offset) {
  EncodingCount& count = Counting();
  if (count.readTo < offset || count.readTo >= offset + static_cast<int64_t>(n)) return;
  const auto skip = static_cast<std::size_t>(count.readTo - offset);
  count.detector.Feed(bytes + skip, n - skip);
  count.readTo = offset + static_cast<int64_t>(n);
}

}  // namespace

bool OpenTextFile(std::string_view name, std::string* why) {
  bool opened = !name.empty() && TextFile.Open(name, why);
  printRun.textFileOpen = opened;
  printRun.textChanged = false;
  EncodingCount& count = Counting();
  count = EncodingCount{};
  const auto feed = [&](const uint8_t* bytes, std::size_t n) { count.detector.Feed(bytes, n); };
  FileStamp stamp = opened ? TextFile.Stamp(false) : FileStamp{};
  if (opened && WrittenJustNow(stamp)) {
    // The digest needs every byte anyway: one read gives both.
    stamp = TextFile.Stamp(true, feed);
  } else if (opened) {
    count.readTo = TextFile.ReadBlocks(0, [&](const uint8_t* bytes, std::size_t n) {
      feed(bytes, n);
      return false;
    });
    if (count.readTo < 0) stamp.size = -1;
    if (count.readTo >= stamp.size) count.readTo = -1;
    if (count.readTo >= 0) TextFile.WatchReads(FeedRead);
  }
  printRun.textCounted = stamp;
  printRun.utf8Text = opened && count.detector.SoFarUtf8();
  printRun.replacedChars = 0;
  printRun.utf8Output = printRun.utf8Text && printer::DrawsPdf();
  return opened;
}

bool DecideTextEncoding() {
  EncodingCount& count = Counting();
  if (count.readTo >= 0) TextFile.WatchReads(nullptr);
  if (count.readTo >= 0 &&
      TextFile.ReadBlocks(count.readTo, [&](const uint8_t* bytes, std::size_t n) {
        count.detector.Feed(bytes, n);
        return true;
      }) < 0)
    printRun.textCounted.size = -1;  // the text will not read as counted
  count.readTo = -1;
  const bool utf8 = printRun.textFileOpen && count.detector.IsUtf8();
  if (utf8 == printRun.utf8Text) return false;
  printRun.utf8Text = utf8;
  printRun.utf8Output = utf8 && printer::DrawsPdf();
  return true;
}

bool TextStillAsCounted(bool digest) {
  digest = digest && printRun.textCounted.digest != 0;
  if (printRun.textFileOpen && TextFile.Stamp(digest).SameVersion(printRun.textCounted))
    return true;
  printRun.textChanged = true;
  return false;
}

bool TextFileAtEnd() {
  constexpr uint8_t kCtrlZ = 26;
  if (TextFile.Eof()) return true;
  std::size_t count;
  if (*TextFile.Buffered(&count) != kCtrlZ) return false;
  const int64_t at = TextFile.Position();
  TextFile.Skip(1);
  if (TextFile.Eof()) return true;
  TextFile.Seek(at);  // a Ctrl-Z inside the text is a byte of it
  return false;
}

void CloseTextFile() {
  if (TextFile.IsOpen()) TextFile.Close();
  printRun.textFileOpen = false;
}
