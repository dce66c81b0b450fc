#include "print/sheet_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The pages of sheets[first..first + count - 1] in the order a reader meets
// them once those sheets are folded together, the first one outermost.
std::vector<int> FoldedOrder(const std::vector<SheetPages>& sheets, int first, int count) {
  std::vector<int> pages;
  for (int s = first; s < first + count; ++s) {
    pages.push_back(sheets[s].frontRight);
    pages.push_back(sheets[s].backLeft);
  }
  for (int s = first + count - 1; s >= first; --s) {
    pages.push_back(sheets[s].backRight);
    pages.push_back(sheets[s].frontLeft);
  }
  return pages;
}

TEST(SheetOrderTest, EachSignatureFoldedOnItsOwnReadsInOrderAndTheStackReadsOneToN) {
  for (int sheetsEach : {1, 2, 3}) {
    for (int textPages : {5, 12, 23, 40}) {
      SCOPED_TRACE(std::to_string(sheetsEach) + " sheets, " + std::to_string(textPages) + " pages");
      const int pages = (textPages + 3) / 4 * 4;
      const int sheetCount = pages / 4;
      std::vector<SheetPages> sheets(static_cast<std::size_t>(sheetCount) + 1);
      ImposeSheets(pages, sheetsEach, sheets.data());
      const int signatures = SignatureCount(pages, sheetsEach);
      EXPECT_EQ(signatures, (sheetCount + sheetsEach - 1) / sheetsEach);

      std::vector<int> stack;
      for (int g = 0; g < signatures; ++g) {
        const int first = 1 + g * sheetsEach;
        const int count = std::min(sheetsEach, sheetCount - g * sheetsEach);
        std::vector<int> folded = FoldedOrder(sheets, first, count);
        // One signature reads as a run of consecutive pages ...
        for (std::size_t i = 1; i < folded.size(); ++i) EXPECT_EQ(folded[i], folded[0] + int(i));
        // ... and only the last holds pages beyond the text, at its end.
        if (g + 1 < signatures) {
          EXPECT_LE(folded.back(), textPages);
        }
        stack.insert(stack.end(), folded.begin(), folded.end());
      }
      ASSERT_EQ(static_cast<int>(stack.size()), pages);
      for (int p = 1; p <= pages; ++p) EXPECT_EQ(stack[p - 1], p);
    }
  }
}

TEST(SheetOrderTest, NoSignaturesAndSignaturesAsLargeAsTheBookletNestAllSheets) {
  const std::vector<int> nested = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  for (int sheetsEach : {0, 3, 40}) {
    SCOPED_TRACE(sheetsEach);
    std::vector<SheetPages> sheets(4);
    ImposeSheets(12, sheetsEach, sheets.data());
    EXPECT_EQ(FoldedOrder(sheets, 1, 3), nested);
    EXPECT_EQ(SignatureCount(12, sheetsEach), 1);
  }
  EXPECT_EQ(SignatureCount(600, 1), 150);
}

TEST(SheetOrderTest, PassesPrintTheSidesInTheOrderTheStackNeeds) {
  struct Case {
    PrintedSides pass;
    bool seriesII;
    std::string sides;  // sheet number and F or B, in printing order
  };
  for (const Case& c : std::vector<Case>{{PrintedSides::kFronts, true, "1F2F3F"},
                                         {PrintedSides::kFronts, false, "1F2F3F"},
                                         {PrintedSides::kBacks, true, "3B2B1B"},
                                         {PrintedSides::kBacks, false, "1B2B3B"},
                                         {PrintedSides::kBoth, true, "3F3B2F2B1F1B"},
                                         {PrintedSides::kBoth, false, "1F1B2F2B3F3B"}}) {
    std::string got;
    for (const SideToPrint& side : PassSides(c.pass, 3, c.seriesII))
      got += std::to_string(side.sheet) + (side.front ? "F" : "B");
    EXPECT_EQ(got, c.sides) << static_cast<int>(c.pass) << " " << c.seriesII;
  }
}

}  // namespace
