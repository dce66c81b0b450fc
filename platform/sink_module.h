// The PDF and CUPS sinks live in a module of their own beside the program,
// loaded only when QUIRETTE_LPT1 names one of them (or --printers asks
// CUPS): their libraries (cairo, pango, fontconfig, libcups and what those
// need) would otherwise be loaded by every start, for a PCL job too.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/printer_sink.h"

// The module's file name, looked for in the program's own directory.
inline constexpr const char* kSinkModuleName = "quirette-sinks.so";

// What the module offers, by these names.
extern "C" {
void quirette_make_pdf_sink(std::string_view target, std::unique_ptr<printer::Sink>* sink);
void quirette_make_cups_sink(std::string_view target, std::unique_ptr<printer::Sink>* sink);
int quirette_list_printers(std::string* text);
}
