#include "print/text_file.h"

#include <time.h>

#include "platform/charset.h"
#include "platform/program_state.h"
#include "settings/settings.h"
#include "sink/printer.h"

namespace {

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

bool OpenTextFile(Job& job, std::string_view name, std::string* why) {
  ByteFile& text = job.text;
  PrintRunState& run = job.run;
  bool opened = !name.empty() && text.Open(name, why);
  EncodingCount& count = Counting();
  count = EncodingCount{};
  const auto feed = [&](const uint8_t* bytes, std::size_t n) { count.detector.Feed(bytes, n); };
  FileStamp stamp = opened ? text.Stamp(false) : FileStamp{};
  if (opened && WrittenJustNow(stamp)) {
    // The digest needs every byte anyway: one read gives both.
    stamp = text.Stamp(true, feed);
  } else if (opened) {
    count.readTo = text.ReadBlocks(0, [&](const uint8_t* bytes, std::size_t n) {
      feed(bytes, n);
      return false;
    });
    if (count.readTo < 0) stamp.size = -1;
    if (count.readTo >= stamp.size) count.readTo = -1;
    if (count.readTo >= 0) text.WatchReads(FeedRead);
  }
  run.textCounted = stamp;
  // A text read whole here is decided here; a longer one as its first block says.
  run.utf8Text =
      opened && (count.readTo < 0 ? count.detector.IsUtf8() : count.detector.SoFarUtf8());
  run.replacedChars = 0;
  run.utf8Output = run.utf8Text && printer::DrawsPdf();
  return opened;
}

bool DecideTextEncoding(Job& job) {
  ByteFile& text = job.text;
  PrintRunState& run = job.run;
  EncodingCount& count = Counting();
  if (count.readTo >= 0) text.WatchReads(nullptr);
  if (count.readTo >= 0 &&
      text.ReadBlocks(count.readTo, [&](const uint8_t* bytes, std::size_t n) {
        count.detector.Feed(bytes, n);
        return true;
      }) < 0)
    run.textCounted.size = -1;  // the text will not read as counted
  count.readTo = -1;
  const bool utf8 = text.IsOpen() && count.detector.IsUtf8();
  if (utf8 == run.utf8Text) return false;
  run.utf8Text = utf8;
  run.utf8Output = utf8 && printer::DrawsPdf();
  return true;
}

bool TextStillAsCounted(const Job& job, bool digest) {
  const PrintRunState& run = job.run;
  digest = digest && run.textCounted.digest != 0;
  return job.text.IsOpen() && job.text.Stamp(digest).SameVersion(run.textCounted);
}

bool TextFileAtEnd(ByteFile& text) {
  constexpr uint8_t kCtrlZ = 26;
  if (text.Eof()) return true;
  std::size_t count;
  if (*text.Buffered(&count) != kCtrlZ) return false;
  const int64_t at = text.Position();
  text.Skip(1);
  if (text.Eof()) return true;
  text.Seek(at);  // a Ctrl-Z inside the text is a byte of it
  return false;
}

void CloseTextFile(ByteFile& text) {
  if (text.IsOpen()) text.Close();
}
