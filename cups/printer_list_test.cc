/*
 * Compares the whole text of PrinterListText with a table written out by hand, for three
 * destinations filled in here, so that no server is asked.
 */
#include "cups/printer_list.h"

#include <gtest/gtest.h>

namespace {

TEST(PrinterList, ShowsEachDestinationWithWhatItGets) {
  std::vector<cups::DestinationSummary> list(3);
  list[0].name = "laser";
  list[0].isDefault = true;
  list[0].reachable = true;
  list[0].info.makeAndModel = "Local Raw Printer";
  list[0].info.state.reasons = {"none"};
  list[1].name = "office";
  list[1].reachable = true;
  list[1].info.makeAndModel = "HP Color LaserJet, driverless";
  list[1].info.formats = {"application/pdf", "image/urf"};
  list[1].info.state.state = cups::kPrinterStopped;
  list[1].info.state.reasons = {"paused", "media-empty-error"};
  list[1].info.state.message = "Out of paper";
  // reachable is left at its default, which has to be false for this row to show "?" and the
  // message as its state.
  list[2].name = "away";
  list[2].info.state.message = "No route to host";
  // The office model, 29 characters, is the widest cell of its column, so the heading's 14 are
  // followed by 29 - 14 + 2 = 17 blanks.
  EXPECT_EQ(cups::PrinterListText(list),
            "NAME    DEFAULT  MAKE AND MODEL                 GETS       STATE\n"
            "laser   *        Local Raw Printer              PCL (raw)  idle\n"
            "office           HP Color LaserJet, driverless  PDF        stopped: paused, "
            "media-empty-error (Out of paper)\n"
            "away                                            ?          not reachable (No route "
            "to host)\n"
            "\n"
            "Print to one with QUIRETTE_LPT1=cups:NAME, or cups: for the default (*).\n");
}

}  // namespace
