// The one routine that turns the bytes of the text file into output lines,
// for the page scan and the renderer alike, so that a printed page holds
// exactly the lines the scan counted for it. In-text escape commands switch
// the printer font in the middle of a line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/text.h"

// Begins the line that follows a wrapped line.
inline constexpr std::string_view kContinuationPrefix = " ----> ";

// The font values one escape command works on, starting from FontOptions.
struct CommandFont {
  int16_t typeface, spacing, pitch, height, style, weight;
};

// Builds the next output line from the current position of TextFile: tabs
// expanded, control bytes dropped, long lines wrapped or cut, escape commands
// carried out. CR LF, a lone CR and a lone LF each end one line; a form feed
// ends the line and makes it the last of its page. Call only while TextFile
// is not at its end. A key pressed meanwhile is read and dropped; Esc sets
// printRun.abortRequested and returns at once with the line built so far.
void ReadOutputLine(Text<255>& line);

// Called just after the escape byte was read: reads and carries out the rest
// of the command, appending PCL sequences to line and counting their bytes in
// allowance. Returns the byte to treat as if read in place of the escape
// byte, or -1 when the file ended inside the command.
int HandleEscapeCommand(Text<255>& line, int& allowance);

// The digits after command[index] as a 16-bit number (wrapping as a 16-bit
// integer does), 0 without digits; index is left on the last digit.
int16_t ReadCommandNumber(std::string_view command, std::size_t& index);

// ESC "(s" spacing "p" pitch "h" height "v" style "s" weight "b" typeface "T",
// each number cut to its first 3 characters.
std::string FontSequence(const CommandFont& font);

// Appends the symbol set for FontOptions.Typeface and the selection of font.
void AppendFontSelection(Text<255>& line, int& allowance, const CommandFont& font);
// Appends the selection of the FontOptions font and underline off.
void AppendFontReset(Text<255>& line, int& allowance);

// (width - length) / 2 blanks, then text (cut to 80), the whole cut to 80.
std::string CenterText(std::string_view text, int width);
