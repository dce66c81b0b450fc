// The printer kinds that live in the sink module (PDF, CUPS): registered at
// start-up by name alone, the module loaded when one of them is made.
#pragma once

#include <string>

// Adds the PDF and CUPS kinds to the printer's registry (once, at start-up).
void RegisterModuleSinks();

// --printers: the CUPS destinations as text, through the module; its exit
// code, with *text the message when the module cannot be loaded.
int ListPrintersThroughModule(std::string* text);
