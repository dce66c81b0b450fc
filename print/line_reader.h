// The one routine that turns the bytes of the text file into output lines,
// for the page scan and the renderer alike, so that a printed page holds
// exactly the lines the scan counted for it. In-text escape commands
// (print/escape_commands.h) switch the printer font in the middle of a line.
#pragma once

#include <string>
#include <string_view>

#include "platform/text.h"

// Begins the line that follows a wrapped line.
inline constexpr std::string_view kContinuationPrefix = " ----> ";

// Builds the next output line from the current position of TextFile: tabs
// expanded, control bytes dropped, long lines wrapped or cut, escape commands
// carried out. CR LF, a lone CR and a lone LF each end one line; a form feed
// ends the line and makes it the last of its page. Call only while TextFile
// is not at its end. A key pressed meanwhile is read and dropped; Esc sets
// printRun.abortRequested and returns at once with the line built so far.
void ReadOutputLine(Text<255>& line);

// Called just after a CR was read: reads the LF that follows it, since the LF
// of a CR LF belongs to the line the CR ended.
void ConsumeLineFeedAfterCr();

// Called just after a byte of the text was read to be dropped: in a UTF-8
// text, drops the rest of the character that byte begins as well.
void DropRestOfCharacter(int lead);

// (width - length) / 2 blanks, then text (cut to 80), the whole cut to 80.
std::string CenterText(std::string_view text, int width);
