// The PCL commands the page model answers, one row each, named as the PCL 5
// reference names them and grouped by its families: job control, page
// control, cursor positioning, font selection, rectangles. A command not in
// the table puts nothing on the page (trays, bins, raster, macros, the
// secondary font, language switches).
#pragma once

#include <span>

#include "render/pcl_parser.h"

namespace render {

class PclInterpreter;

// What a command does to the page model; a two-character command (ESC E)
// comes as a parameter whose letter is its character.
using PclCommandHandler = void (*)(PclInterpreter& printer, const PclParameter& parameter);

// ESC prefix group value letter, as in ESC & a 91 L.
struct PclCommand {
  char prefix;  // '&', '(', '*' ...; kTwoCharacter for ESC E, ESC 9, ESC =
  char group;   // 'a', 's' ...; 0 when the command has none
  char letter;  // upper case; kAnyLetter where the letter is part of the value
  const char* name;
  PclCommandHandler handler;  // null: known, and it changes nothing drawn
};

inline constexpr char kTwoCharacter = 0;
inline constexpr char kAnyLetter = '*';

// The row for a command, null when the page model passes it over. A row
// with its own letter wins over one with kAnyLetter.
const PclCommand* FindPclCommand(char prefix, char group, char letter);

// Every row, in the table's order.
std::span<const PclCommand> PclCommands();

}  // namespace render
