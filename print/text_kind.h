// Whether the file to print is a text at all: the first bytes of a PDF, a
// picture, an archive or a program say what it is, and NUL bytes say it is
// no text. Code page 437 texts with bytes above 127 are texts.
#pragma once

#include <string>
#include <string_view>

#include "platform/byte_file.h"

// How many bytes of the file are looked at.
inline constexpr std::size_t kTextCheckBytes = 64 * 1024;

// What the bytes at the start of a file show it to be, "a PDF file", "a PNG
// image", ...; empty for a text.
std::string_view NotATextKind(std::string_view head);

// The same for an open text file (print/text_file.h), read from its start;
// the next read is at its start again.
std::string_view KindOfOpenText(ByteFile& text);

// "story.pdf is a PDF file, not a text: nothing printed".
std::string NotATextNotice(std::string_view name, std::string_view kind);
