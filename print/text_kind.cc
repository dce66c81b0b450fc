#include "print/text_kind.h"

#include <algorithm>

#include "print/text_file.h"

namespace {

struct Signature {
  std::string_view bytes;  // what the file begins with
  std::string_view kind;
};

// "%!" alone also begins a text now and then; PostScript says "%!PS".
constexpr Signature kSignatures[] = {
    {"%PDF-", "a PDF file"},
    {"%!PS", "a PostScript file"},
    {"\x04%!PS", "a PostScript file"},
    {"\xC5\xD0\xD3\xC6", "a PostScript file"},  // DOS EPS with a preview
    {"\x89PNG\r\n\x1A\n", "a PNG image"},
    {"\xFF\xD8\xFF", "a JPEG image"},
    {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "an Office document"},  // Word, Excel 97 to 2003
    {"PK\x03\x04", "a ZIP archive"},
    {"PK\x05\x06", "a ZIP archive"},
    {"PK\x07\x08", "a ZIP archive"},
    {"\x1F\x8B", "a gzip file"},
    {"\x7F"
     "ELF",
     "an ELF program"},
};

// The names inside the ZIP that make it a document of an office suite
// (Word, Excel, PowerPoint, OpenDocument, EPUB).
constexpr std::string_view kOfficeMembers[] = {"[Content_Types].xml", "word/", "xl/", "ppt/",
                                               "mimetypeapplication/"};

bool IsOfficeZip(std::string_view head) {
  for (std::string_view member : kOfficeMembers)
    if (head.find(member) != std::string_view::npos) return true;
  return false;
}

}  // namespace

std::string_view NotATextKind(std::string_view head) {
  head = head.substr(0, kTextCheckBytes);
  for (const Signature& s : kSignatures) {
    if (!head.starts_with(s.bytes)) continue;
    if (s.kind == "a ZIP archive" && IsOfficeZip(head)) return "an Office document";
    return s.kind;
  }
  if (head.find('\0') != std::string_view::npos) return "a binary file";
  return {};
}

std::string_view KindOfOpenText(ByteFile& text) {
  std::string head;
  head.reserve(kTextCheckBytes);
  text.Seek(0);
  while (head.size() < kTextCheckBytes && !text.Eof()) {
    std::size_t count;
    const uint8_t* bytes = text.Buffered(&count);
    count = std::min(count, kTextCheckBytes - head.size());
    head.append(reinterpret_cast<const char*>(bytes), count);
    text.Skip(count);
  }
  text.Seek(0);
  return NotATextKind(head);
}

std::string NotATextNotice(std::string_view name, std::string_view kind) {
  return std::string(name) + " is " + std::string(kind) + ", not a text: nothing printed";
}
