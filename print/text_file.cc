#include "print/text_file.h"

#include <time.h>

#include "platform/charset.h"
#include "platform/printer.h"
#include "settings/settings.h"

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

}  // namespace

bool OpenTextFile(Job& job, std::string_view name, std::string* why) {
  ByteFile& text = job.text;
  PrintRunState& run = job.run;
  bool opened = !name.empty() && text.Open(name, why);
  // One read of the whole text gives its encoding and, where it is needed,
  // its digest.
  charset::Utf8Detector detector;
  run.textCounted = opened ? text.Stamp(WrittenJustNow(text.Stamp(false)),
                                        [&](const uint8_t* bytes, std::size_t count) {
                                          detector.Feed(bytes, count);
                                        })
                           : FileStamp{};
  run.utf8Text = opened && detector.IsUtf8();
  run.replacedChars = 0;
  run.utf8Output = run.utf8Text && printer::DrawsPdf();
  return opened;
}

bool TextStillAsCounted(const Job& job, bool digest) {
  const ByteFile& text = job.text;
  const PrintRunState& run = job.run;
  digest = digest && run.textCounted.digest != 0;
  return text.IsOpen() && text.Stamp(digest).SameVersion(run.textCounted);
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
