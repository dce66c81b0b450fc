#include "print/sheet_order.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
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

// Paper as it moves. A sheet has two faces; a face holds the side printed on
// it: "F3" the front of sheet 3, "B3" its back, "C" the cover, "" nothing.
struct Paper {
  std::string up, down;
};
using Stack = std::deque<Paper>;  // front(): the top of the stack

void TurnOver(Stack& stack) {
  Stack turned;
  for (Paper sheet : stack) {
    std::swap(sheet.up, sheet.down);
    turned.push_front(sheet);
  }
  stack = turned;
}

// The printer takes the top sheet of its tray and prints on its upper face
// (a duplex unit then on the other face too), and lays it on its output
// stack with the side printed first face down (SERIES II) or face up.
struct Printer {
  bool faceDown;
  Stack tray, out;

  Paper Take() {
    if (tray.empty()) return {};  // a fresh sheet
    Paper sheet = tray.front();
    tray.pop_front();
    return sheet;
  }
  void Lay(Paper sheet, const std::string& first) {
    if (faceDown == (sheet.up == first)) std::swap(sheet.up, sheet.down);
    out.push_front(sheet);
  }
  void Print(const std::string& side, const std::string& other = "") {
    Paper sheet = Take();
    EXPECT_EQ(sheet.up, "") << side << " printed over " << sheet.up;
    // A back goes on the sheet that holds its front.
    if (side[0] == 'B') {
      EXPECT_EQ(sheet.down, "F" + side.substr(1));
    }
    sheet.up = side;
    if (!other.empty()) sheet.down = other;
    Lay(sheet, side);
  }
};

std::string Label(const SideToPrint& side) {
  return (side.front ? "F" : "B") + std::to_string(side.sheet);
}

// The stack as it comes off the printer after the whole run.
Stack PrintRun(const std::vector<SheetPages>& sheets, bool duplex, bool seriesII, bool cover) {
  const int count = static_cast<int>(sheets.size()) - 1;
  Printer printer{seriesII, {}, {}};
  if (duplex) {
    const std::vector<SideToPrint> sides = PassSides(PrintedSides::kBoth, count, seriesII);
    for (std::size_t i = 0; i + 1 < sides.size(); i += 2) {
      EXPECT_EQ(sides[i].sheet, sides[i + 1].sheet);
      EXPECT_TRUE(sides[i].front && !sides[i + 1].front);
      printer.Print(Label(sides[i]), Label(sides[i + 1]));
    }
  } else {
    for (const SideToPrint& side : PassSides(PrintedSides::kFronts, count, seriesII))
      printer.Print(Label(side));
    // The stack goes back into the tray as it lies, or turned end for end.
    printer.tray = printer.out;
    printer.out.clear();
    if (!seriesII) TurnOver(printer.tray);
    for (const SideToPrint& side : PassSides(PrintedSides::kBacks, count, seriesII))
      printer.Print(Label(side));
  }
  if (cover) printer.Print("C");
  return printer.out;
}

// The two halves of a face: left page, right page.
std::pair<int, int> Halves(const std::vector<SheetPages>& sheets, const std::string& face) {
  const SheetPages& s = sheets[std::stoi(face.substr(1))];
  return face[0] == 'F' ? std::pair<int, int>{s.frontLeft, s.frontRight}
                        : std::pair<int, int>{s.backLeft, s.backRight};
}

// A signature taken off the top of the stack and folded with its upper face
// outside, in the order a reader meets its pages.
std::vector<int> ReadFolded(const std::vector<SheetPages>& sheets, const Stack& signature) {
  std::vector<int> pages;
  for (const Paper& sheet : signature) {
    pages.push_back(Halves(sheets, sheet.up).second);
    pages.push_back(Halves(sheets, sheet.down).first);
  }
  for (auto sheet = signature.rbegin(); sheet != signature.rend(); ++sheet) {
    pages.push_back(Halves(sheets, sheet->down).second);
    pages.push_back(Halves(sheets, sheet->up).first);
  }
  return pages;
}

TEST(SheetOrderTest, EveryRouteThroughThePrinterFoldsIntoPagesInOrder) {
  for (int textPages = 1; textPages <= 60; ++textPages)
    for (int sheetsEach = 0; sheetsEach <= 5; ++sheetsEach)
      for (bool seriesII : {true, false})
        for (bool duplex : {true, false})
          for (bool cover : {true, false}) {
            SCOPED_TRACE(std::to_string(textPages) + " pages, signatures of " +
                         std::to_string(sheetsEach) + (seriesII ? ", SERIES II" : "") +
                         (duplex ? ", duplex" : "") + (cover ? ", cover" : ""));
            const int pages = (textPages + 3) / 4 * 4;
            std::vector<SheetPages> sheets(static_cast<std::size_t>(pages / 4) + 1);
            ImposeSheets(pages, sheetsEach, sheets.data());
            Stack stack = PrintRun(sheets, duplex, seriesII, cover);

            // What the completion screen says to do.
            const StackHandling handling = HandlingAfterPrinting(duplex, seriesII);
            if (handling.turnOver) TurnOver(stack);
            if (cover) {
              const Paper& lies = handling.coverOnTop ? stack.front() : stack.back();
              ASSERT_TRUE(lies.up == "C" || lies.down == "C");
              if (handling.coverOnTop)
                stack.pop_front();
              else
                stack.pop_back();
            }
            std::vector<int> read;
            const std::size_t each = sheetsEach > 0 ? sheetsEach : stack.size();
            while (!stack.empty()) {
              const std::size_t take = std::min(each, stack.size());
              const Stack signature(stack.begin(), stack.begin() + take);
              stack.erase(stack.begin(), stack.begin() + take);
              const std::vector<int> folded = ReadFolded(sheets, signature);
              read.insert(read.end(), folded.begin(), folded.end());
            }
            std::vector<int> inOrder(static_cast<std::size_t>(pages));
            for (int p = 1; p <= pages; ++p) inOrder[p - 1] = p;
            ASSERT_EQ(read, inOrder);
          }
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
                                         {PrintedSides::kBoth, true, "1F1B2F2B3F3B"},
                                         {PrintedSides::kBoth, false, "3F3B2F2B1F1B"}}) {
    std::string got;
    for (const SideToPrint& side : PassSides(c.pass, 3, c.seriesII))
      got += std::to_string(side.sheet) + (side.front ? "F" : "B");
    EXPECT_EQ(got, c.sides) << static_cast<int>(c.pass) << " " << c.seriesII;
  }
}

}  // namespace
