// The one routine that turns the bytes of the text file into output lines,
// for the page scan and the renderer alike, so that a printed page holds
// exactly the lines the scan counted for it. In-text escape commands
// (print/escape_commands.h) switch the printer font in the middle of a line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/byte_file.h"
#include "platform/text.h"
#include "print/job.h"

// Begins the line that follows a wrapped line.
inline constexpr std::string_view kContinuationPrefix = " ----> ";

// How an output line ended.
enum class LineEnd : uint8_t {
  kBreak,     // CR LF, a lone CR or a lone LF
  kFormFeed,  // a form feed (or the escape command for one): the last line of its page
  kWrapped,   // at the line length; the rest follows after the continuation prefix
  kCut,       // at the line length; the rest of the source line was dropped
  kFull,      // an escape command's codes had no room; it begins the next line
  kTextEnd,   // the text ended without a line end
};

// Reads output lines from a job's text, from wherever it stands: tabs expanded,
// control bytes dropped, long lines wrapped or cut, escape commands carried
// out. It never looks at the keyboard: whoever reads many lines asks its
// cancel check between them.
class LineReader {
 public:
  explicit LineReader(Job& job) : text_(job.text), run_(job.run), font_(job.font) {}

  // The next output line. Call only while the text is not at its end.
  LineEnd Read(Text<255>& line);
  // As Read, for the page scan, which needs only how the line ended: the
  // text, the job's state and the counts are left as Read leaves them, the
  // bytes left in line are not the line's.
  LineEnd ReadForEnd(Text<255>& line);
  // Whether the whole text has been read.
  bool AtEnd() { return text_.Eof(); }
  // Where the next line begins in the text.
  int64_t Position() const { return text_.Position(); }

 private:
  LineEnd ReadLine(Text<255>& line, bool forEnd);

  ByteFile& text_;
  PrintRunState& run_;
  FontOptions& font_;  // the job's font, which escape commands change
};

// Called just after a CR was read: reads the LF that follows it, since the LF
// of a CR LF belongs to the line the CR ended.
void ConsumeLineFeedAfterCr(ByteFile& text);

// Called just after a byte of the text was read to be dropped: in a UTF-8
// text, drops the rest of the character that byte begins as well.
void DropRestOfCharacter(ByteFile& text, const PrintRunState& run, int lead);

// (width - length) / 2 blanks, then text (cut to 80), the whole cut to 80.
std::string CenterText(std::string_view text, int width);
