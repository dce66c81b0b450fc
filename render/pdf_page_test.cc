#include "render/pdf_page.h"

#include <gtest/gtest.h>

#include <string>

namespace render {
namespace {

class PdfPageTest : public testing::Test {
 protected:
  // A character's glyph id as the page writes it: two bytes in a string.
  std::string Id(const Face& face, char32_t ch) {
    const unsigned gid = unsigned(fonts_.GlyphFor(face, ch).index);
    return {char(gid >> 8), char(gid & 0xFF)};
  }
  FontLibrary fonts_;
  PdfFonts used_{fonts_.sources()};
  PdfPage page_{fonts_, used_};
};

// Boxes in their greys, then the text in black: each run placed from the
// one before, a character off the font's widths moved by a displacement in
// thousandths of the size, a new size or stretch said only when it changes.
TEST_F(PdfPageTest, BoxesThenTextPlacedFromTheRunBefore) {
  const Face mono{Family::kMono, false, false};
  SideDrawing side{792, 612, {}, {{10, 20, 100, 0.5, 0.5}, {395, 20, 0.1, 570, 0}}};
  // 7.2 points: Nimbus Mono's 600 thousandths are 4.32 points, the cell.
  side.runs.push_back({mono, 7.2, 50, 1, {{U'a', 40}, {U'b', 44.32}, {U'c', 50}}});
  side.runs.push_back({mono, 10, 57.83, 1, {{U'd', 40}}});
  side.runs.push_back({mono, 10, 57.83, 2, {{U'e', 100}}});
  const std::string want =
      "0.5 g\n10 591.5 100 0.5 re f\n0 g\n395 22 0.1 570 re f\nBT\n"
      "40 562 Td\n/F0 7.2 Tf\n[(" +
      Id(mono, 'a') + Id(mono, 'b') + ")-" +
      // 50 - (44.32 + 4.32) = 1.36 points at 7.2: 189 thousandths
      "189(" + Id(mono, 'c') + ")]TJ\n0 -7.83 Td\n/F0 10 Tf\n[(" + Id(mono, 'd') +
      ")]TJ\n60 0 Td\n200 Tz\n[(" + Id(mono, 'e') + ")]TJ\nET\n";
  EXPECT_EQ(page_.Content(side), want);
  EXPECT_EQ(used_.Name(fonts_.GlyphFor(mono, 'a').source), "/F0");
}

TEST_F(PdfPageTest, DelimitersInGlyphIdsAreEscaped) {
  // Whatever characters have the ids 40, 41, 92 and 13 in the font.
  const Face mono{Family::kMono, false, false};
  std::u32string special;
  std::string bytes;
  for (char32_t ch = 0x20; ch < 0x250 && special.size() < 4; ++ch) {
    const unsigned gid = unsigned(fonts_.GlyphFor(mono, ch).index);
    if (gid == '(' || gid == ')' || gid == '\\' || gid == '\r') {
      special += ch;
      bytes += std::string(1, '\0') + '\\' + (gid == '\r' ? 'r' : char(gid));
    }
  }
  ASSERT_FALSE(special.empty());
  SideDrawing side{100, 100, {}, {}};
  TextRun run{mono, 10, 50, 1, {}};
  double x = 0;
  for (char32_t ch : special) {
    run.chars.push_back({ch, x});
    x += 6;
  }
  side.runs.push_back(run);
  EXPECT_NE(page_.Content(side).find("[(" + bytes + ")]TJ"), std::string::npos);
}

}  // namespace
}  // namespace render
