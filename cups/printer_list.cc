/*
 * Turns what is known of the CUPS destinations into a plain text table. ListPrinters asks for the
 * list and hands it to PrinterListText, which gathers a heading and one row for each destination,
 * measures the columns and only then joins the cells into lines, since a width is settled once the
 * last row is in.
 */
#include "cups/printer_list.h"

#include <algorithm>
#include <array>

namespace cups {
namespace {

// Reasons and message are added only when there are any: the shortest result is the bare word, a
// full one reads "stopped: paused (Out of paper)".
std::string StateWords(const PrinterInfo& info) {
  std::string words;
  switch (info.state.state) {
    case kPrinterProcessing:
      words = "printing";
      break;
    case kPrinterStopped:
      words = "stopped";
      break;
    default:
      words = "idle";
  }
  std::string reasons;
  for (const std::string& r : info.state.reasons) {
    // IPP says "none" when there is no reason to give; kept, it would make a ready printer read
    // "idle: none".
    if (r == "none") continue;
    reasons += (reasons.empty() ? "" : ", ") + r;
  }
  if (!reasons.empty()) words += ": " + reasons;
  if (!info.state.message.empty()) words += " (" + info.state.message + ")";
  return words;
}

}  // namespace

std::string PrinterListText(const std::vector<DestinationSummary>& list) {
  if (list.empty()) {
    return "No CUPS destinations on " + ServerName() + ".\n";
  }
  using Row = std::array<std::string, 5>;
  std::vector<Row> rows{{"NAME", "DEFAULT", "MAKE AND MODEL", "GETS", "STATE"}};
  for (const DestinationSummary& d : list) {
    Row row{d.name, d.isDefault ? "*" : "", d.info.makeAndModel, "", ""};
    if (d.reachable) {
      DocumentFormat format;
      ChooseFormat("", d.info.makeAndModel, d.info.formats, &format);
      row[3] = FormatWords(format);
      row[4] = StateWords(d.info);
    } else {
      row[3] = "?";
      row[4] = "not reachable (" + d.info.state.message + ")";
    }
    rows.push_back(row);
  }
  std::array<std::size_t, 5> width{};
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) width[i] = std::max(width[i], row[i].size());
  }
  std::string text;
  for (const Row& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      line += row[i];
      // With a widest name of 6, "laser" gets 6 - 5 + 2 = 3 blanks; the last cell has nothing
      // after it to align.
      if (i + 1 < row.size()) line += std::string(width[i] - row[i].size() + 2, ' ');
    }
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  text += "\nPrint to one with QUIRETTE_LPT1=cups:NAME, or cups: for the default (*).\n";
  return text;
}

int ListPrinters(std::string* text) {
  std::vector<DestinationSummary> list;
  std::string error;
  if (!ListDestinations(&list, &error)) {
    *text = "quirette: " + error + "\n";
    return 1;
  }
  *text = PrinterListText(list);
  return 0;
}

}  // namespace cups
