/*
 * Checks how a file's first bytes are named: one test hands NotATextKind made-up heads, the other
 * opens a real file and runs KindOfOpenText over it. The second also shows that the reading
 * position before the call does not matter and that the next read starts at the first byte.
 */
#include "print/text_kind.h"

#include <gtest/gtest.h>

#include <string>

#include "print/job.h"
#include "print/text_file.h"
#include "tests/program_test.h"

namespace {

class TextKindTest : public ProgramTest {};

using namespace std::string_literals;

TEST_F(TextKindTest, SignaturesAndNulBytesAreNoText) {
  // The heads are std::string, and those holding a NUL are written with the s suffix: from a plain
  // literal the string would end at its first NUL.
  const struct {
    std::string head;
    std::string kind;
  } cases[] = {
      {"%PDF-1.7\n%\xE2\xE3\xCF\xD3\n", "a PDF file"},
      {"%!PS-Adobe-3.0\n", "a PostScript file"},
      {"\x04%!PS-Adobe-3.0\n", "a PostScript file"},
      {"\xC5\xD0\xD3\xC6\x20\x00\x00\x00"s, "a PostScript file"},
      {"\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, "a PNG image"},
      {"\xFF\xD8\xFF\xE0\0\x10JFIF"s, "a JPEG image"},
      {"PK\x03\x04\x14\0\0\0notes.txt"s, "a ZIP archive"},
      {"PK\x05\x06"s + std::string(18, '\0'), "a ZIP archive"},
      {"PK\x03\x04\x14\0\x06\0[Content_Types].xml"s, "an Office document"},
      {"PK\x03\x04\x14\0\0\0mimetypeapplication/vnd.oasis.opendocument.text"s,
       "an Office document"},
      {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0"s, "an Office document"},
      {"\x1F\x8B\x08\0\0\0\0\0"s, "a gzip file"},
      {"\x7F"
       "ELF\x02\x01\x01\0"s,
       "an ELF program"},
      {"Dear reader,\r\n\0tail"s, "a binary file"},
      {std::string(kTextCheckBytes - 1, 'a') + '\0', "a binary file"},
      // Texts: plain, code page 437 with high bytes, UTF-8, DOS end of file,
      // a NUL only beyond what is looked at, a "%!" that is no PostScript.
      {"Plain text\r\n", ""},
      {"\xC9\xCD\xCD\xBB Box \x82t\x82\r\n\xB0\xB1\xB2\xDB\r\n\x1A", ""},
      {"R\xC3\xA9sum\xC3\xA9 \xE2\x80\x94 caf\xC3\xA9\n", ""},
      {std::string(kTextCheckBytes, 'a') + '\0', ""},
      {"%! not a program\n", ""},
      {"PK is not a zip\n", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    // Only 16 bytes go into the trace, as two of the heads are about 64 KB long.
    SCOPED_TRACE(c.head.substr(0, 16));
    EXPECT_EQ(NotATextKind(c.head), c.kind);
  }
}

TEST_F(TextKindTest, TheOpenTextIsReadFromItsStartAndLeftThere) {
  // At 100009 bytes the file is longer than kTextCheckBytes (65536), so the read stops inside it.
  WriteFile("story.pdf", "%PDF-1.4\n" + std::string(100000, 'x'));
  Job job;
  ASSERT_TRUE(OpenTextFile(job, "story.pdf"));
  // Byte 500 lies among the x's: a head read from here would pass for a text.
  job.text.Seek(500);
  EXPECT_EQ(KindOfOpenText(job.text), "a PDF file");
  EXPECT_EQ(job.text.ReadByte(), '%');
  EXPECT_EQ(NotATextNotice("story.pdf", "a PDF file"),
            "story.pdf is a PDF file, not a text: nothing printed");
  CloseTextFile(job.text);
}

}  // namespace
