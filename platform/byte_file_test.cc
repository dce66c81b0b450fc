#include "platform/byte_file.h"

#include <string>

#include "tests/program_test.h"

namespace {

class ByteFileTest : public ProgramTest {};

// Reads count bytes from offset, as the print passes do page by page.
std::string ReadAt(ByteFile& f, int64_t offset, int count) {
  f.Seek(offset);
  std::string got;
  for (int i = 0; i < count; ++i) {
    int b = f.ReadByte();
    if (b < 0) break;
    got.push_back(static_cast<char>(b));
  }
  return got;
}

TEST_F(ByteFileTest, SeeksAndReadsGiveTheFileBytesAcrossBlocks) {
  std::string bytes;
  for (int i = 0; i < 300000; ++i) bytes.push_back(static_cast<char>((i * 7 + i / 251) & 0xFF));
  WriteFile("T.TXT", bytes);
  ByteFile f;
  ASSERT_TRUE(f.Open("T.TXT"));
  // Forward and backward jumps, reads longer than the blocks after a seek,
  // a read into the end of the file, and one byte back after every read.
  const struct {
    int64_t offset;
    int count;
  } reads[] = {{280000, 3000}, {5, 40000},     {150000, 9000}, {149999, 2},
               {299990, 50},   {65530, 70000}, {0, 1},         {8191, 16400}};
  for (const auto& r : reads) {
    SCOPED_TRACE(r.offset);
    std::string want = bytes.substr(static_cast<std::size_t>(r.offset), r.count);
    EXPECT_EQ(ReadAt(f, r.offset, r.count), want);
    EXPECT_EQ(f.Position(), r.offset + static_cast<int64_t>(want.size()));
    EXPECT_EQ(f.Eof(), r.offset + r.count >= 300000);
    int64_t back = f.Position() - 1;
    f.Seek(back);
    EXPECT_EQ(f.ReadByte(), static_cast<uint8_t>(bytes[static_cast<std::size_t>(back)]));
  }
}

TEST_F(ByteFileTest, ASeekReadsTheFileAsItIsNowAndTheStampTellsVersionsApart) {
  WriteFile("T.TXT", "abcdefgh");
  ByteFile f;
  ASSERT_TRUE(f.Open("T.TXT"));
  const FileStamp counted = f.Stamp(true);
  EXPECT_EQ(ReadAt(f, 0, 4), "abcd");
  EXPECT_TRUE(f.Stamp(true).SameVersion(counted));
  // Rewritten in place to the same size: the bytes at the offset come from
  // the file, not from what was read before, and the digest differs.
  WriteFile("T.TXT", "ABCDEFGH");
  EXPECT_EQ(ReadAt(f, 2, 4), "CDEF");
  EXPECT_FALSE(f.Stamp(true).SameVersion(counted));
}

}  // namespace
