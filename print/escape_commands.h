// The in-text escape commands: the escape character, then letters each with
// an optional number, ended by a blank or a line end. They switch the printer
// font, underline and the line length in the middle of a line, make the
// font lasting or end the page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/byte_file.h"
#include "platform/text.h"
#include "settings/settings.h"

// Called just after the escape byte was read from text: reads and carries
// out the rest of the command (the underline it sets kept in run, the font
// and line length it makes lasting in options), appending
// PCL sequences to line and counting their bytes in allowance (all of them,
// also those past the line's 255, which are dropped). Returns the
// byte to treat as if read in place of the escape byte, or -1 when the file
// ended inside the command.
int HandleEscapeCommand(ByteFile& text, PrintRunState& run, FontOptions& options, Text<255>& line,
                        int& allowance);

// The digits after command[index] as a 16-bit number (wrapping as a 16-bit
// integer does), 0 without digits; index is left on the last digit.
int16_t ReadCommandNumber(std::string_view command, std::size_t& index);

// ESC "(s" spacing "p" pitch "h" height "v" style "s" weight "b" typeface "T",
// each number cut to its first 3 characters.
std::string FontSequence(const PrinterFont& font);

