#include "render/pcl_parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace render {
namespace {

// Writes every event as text: bytes as themselves, "<E>" for ESC E,
// "[&lO=1]" for a parameter, "{W=3}" for a skipped data block, "!" for a
// broken sequence.
class Recorder : public PclHandler {
 public:
  void Byte(uint8_t byte) override { log += char(byte); }
  void TwoCharacter(char command) override { log += std::string("<") + command + ">"; }
  void Parameter(const PclParameter& p) override {
    log += "[";
    log += p.prefix;
    if (p.group) log += p.group;
    log += p.letter;
    log += "=";
    char value[32];
    std::snprintf(value, sizeof value, "%g", p.value);
    log += value;
    if (p.signed_) log += "s";
    log += "]";
  }
  void DataSkipped(const PclParameter&, uint64_t count) override {
    log += "{W=" + std::to_string(count) + "}";
  }
  void Malformed() override { log += "!"; }
  std::string log;
};

std::string Parse(std::string_view bytes, size_t chunk = 0) {
  Recorder r;
  PclParser parser(r);
  if (chunk == 0) {
    parser.Feed(bytes);
  } else {
    for (size_t i = 0; i < bytes.size(); i += chunk) parser.Feed(bytes.substr(i, chunk));
  }
  parser.Finish();
  return r.log;
}

TEST(PclParserTest, SequencesTextAndData) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"ab\r\n", "ab\r\n"},
      {"\033E\0339", "<E><9>"},
      {"\x1b&l1O", "[&lO=1]"},
      {"\x1b(s0p17h10v0s0b0T", "[(sP=0][(sH=17][(sV=10][(sS=0][(sB=0][(sT=0]"},
      {"\x1b&ar5.0l85.0M", "[&aR=0][&aL=5][&aM=85]"},
      {"\x1b&a+12.5V\x1b&a-3R", "[&aV=12.5s][&aR=-3s]"},
      {"\x1b(10U\x1b(0U", "[(U=10][(U=0]"},
      // The title page's "&110F" has no group: a value of 110.
      {"\x1b&110F", "[&F=110]"},
      // Data blocks are skipped by their count, escapes inside included.
      {"\x1b*b3Wa\x1b"
       "bX",
       "[*bW=3]{W=3}X"},
      {"\x1b)s2W\x1b\x1bZ", "[)sW=2]{W=2}Z"},
      // A lower-case w: parameters go on after the data.
      {"\x1b*b2wxy1Y", "[*bW=2]{W=2}[*bY=1]"},
      {"\x1b(s0W", "[(sW=0]{W=0}"},
      // Broken sequences: the offending byte is text again.
      {"\x1b&l1\r", "!\r"},
      {"\x1b\x01"
       "A",
       "!\x01"
       "A"},
      {"\x1b&l", "!"},
      {"\x1b*b9Wab", "[*bW=9]{W=2}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.in), c.out) << c.in;
    EXPECT_EQ(Parse(c.in, 1), c.out) << "byte by byte: " << c.in;
  }
}

TEST(PclParserTest, HugeValuesStayFinite) {
  EXPECT_EQ(Parse("\x1b&l99999999999999999999X"), "[&lX=1e+09]");
}

}  // namespace
}  // namespace render
