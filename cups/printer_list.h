// quirette --printers: the CUPS destinations as a table, and how each one
// would get the booklet.
#pragma once

#include <string>
#include <vector>

#include "cups/cups_destination.h"

namespace cups {

// The table of destinations: name, default mark, make and model, the format
// it gets, its state and reasons; then how to print to one.
std::string PrinterListText(const std::vector<DestinationSummary>& list);

// Asks the server and fills text (for standard output, or for standard
// error when the result is not 0); the exit code: 0, or 1 when the server
// cannot be asked.
int ListPrinters(std::string* text);

}  // namespace cups
