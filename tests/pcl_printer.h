// The test printer: a small PCL 5 interpreter that lays out every printed
// sheet side as a grid of characters, so a test can check what a person
// checks on paper (which text stands on which half of which side, what was
// cut at a margin, where a page was ejected).
//
// Model, in brief. Horizontal positions are measured from the left edge of
// the logical page, vertical positions from the top margin, both kept in
// decipoints (1/720 inch). A character is printed at the cursor and moves it
// by the HMI; with end-of-line wrap off it is dropped when it would pass the
// right margin. The HMI is the one ESC &k#H set, kept as given, until the
// font changes; a font brings its own, that of its space character rounded
// to the nearest 1/300 inch: 1/pitch for fixed spacing, and for proportional
// spacing a quarter of the font's height (a cell model has no widths of its
// own for such a face; every character takes one HMI). A margin command
// names a whole column of the HMI in force (a fraction in its value is
// dropped). A line feed moves down by the VMI and, with perforation skip on,
// ejects the page when it takes the cursor below the bottom of the text area
// (top margin + text length). A top margin command resets the text length to
// the printer's default for the page, as a PCL 5 printer does.
//
// The grid: a row is the cursor's line (row 0 is the top margin's first
// line; each line feed adds one, ESC &a#R sets it). A character that follows
// the previous one on the same row takes the next cell, so a run of text
// reads as one string whatever its pitch; any other character goes to the
// cell of its position counted in columns of kGridPitch characters per inch.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testprinter {

// The program's pages are set at 17 pitch, which a PCL 5 printer moves 18
// dots a column: the left page in columns 5..85, the right page in 91..171,
// the fold between them.
inline constexpr double kGridPitch = 300.0 / 18;
inline constexpr int kFoldColumn = 88;

enum class Paper { kLetter, kA4 };

// Why a sheet side left the printer.
enum class Eject {
  kFormFeed,         // byte 12
  kPerforationSkip,  // a line feed below the text area
  kReset,            // ESC E on a marked page
  kPageSetup,        // orientation or page size changed on a marked page
  kEndOfData,        // still in the printer when the stream ended
};

// A filled rectangle (ESC *c#P), in decipoints: x from the left edge of the
// logical page, y from the top margin.
struct Rule {
  double x = 0, y = 0, width = 0, height = 0;
  int pattern = 0;  // the #P value: 0 solid
};

// ESC &l#S: how the sides of the sheets are printed.
enum class Duplex { kSimplex, kLongEdge, kShortEdge };

// Where a run of characters began on the page (its cells follow one
// another whatever their pitch): the cursor's position from the logical
// page's left edge and top, and the spacing then, all in decipoints.
struct RunStart {
  double x = 0, y = 0;
  double hmi = 0, vmi = 0;
};

struct Side {
  bool landscape = false;
  int copies = 1;
  Paper paper = Paper::kLetter;  // ESC &l#A, else the printer's paper
  Duplex duplex = Duplex::kSimplex;
  // Printed on the back of the sheet the side before went on (duplex only).
  bool back = false;
  std::map<int, std::string> rows;                    // row -> characters by column
  std::map<std::pair<int, int>, RunStart> runStarts;  // (row, column) -> where that run began
  std::map<int, std::string> underline;               // '_' where a cell was underlined
  std::vector<Rule> rules;
  Eject eject = Eject::kFormFeed;
};

struct SoftFont {
  int id = 0;
  long headerBytes = 0;  // the ESC )s#W count
  int characters = 0;    // ESC (s#W character downloads after the header
  bool permanent = false;
};

// The font and symbol set the printer holds at the end of the stream.
struct FontState {
  std::string symbolSet = "8U";  // value and terminator of ESC (#X
  int spacing = 0;
  double pitch = 10;
  double height = 12;
  int style = 0;
  int weight = 0;
  int typeface = 3;
  int fontId = 0;  // ESC *c#D
};

struct Job {
  std::vector<Side> sides;
  // Malformed, truncated or unknown escape sequences, in the order met,
  // each written with "ESC " in place of the escape byte.
  std::vector<std::string> problems;
  std::vector<SoftFont> fonts;  // downloaded fonts still in the printer
  FontState font;
};

// The sheet's width, and where the logical page begins on it, in decipoints
// from the sheet's left edge, as a LaserJet lays out each size.
double PhysicalWidth(Paper paper, bool landscape);
double LogicalPageOffset(Paper paper, bool landscape);

// Interprets the whole stream. Never fails: bad bytes become problems.
Job Read(std::string_view bytes, Paper paper = Paper::kLetter);

// The characters of a row, trailing blanks removed ("" for an empty row).
std::string TextAt(const Side& side, int row);
// Rows that hold any non-blank character, top to bottom.
std::vector<int> Rows(const Side& side);

enum class Half { kLeft, kRight };
// The part of a row left of the fold column (kLeft) or from it on (kRight),
// with leading and trailing blanks removed.
std::string HalfText(const Side& side, int row, Half half, int foldColumn = kFoldColumn);
// Every non-blank row of a half, trimmed, top to bottom.
std::vector<std::string> HalfLines(const Side& side, Half half, int foldColumn = kFoldColumn);

// One sheet of the stack: the side printed in the front pass and the side
// printed on its back.
struct Sheet {
  const Side* front = nullptr;
  const Side* back = nullptr;
};
// The halves in the order a reader meets them once the stack (sheets[0]
// outermost) is stapled and folded: front right and back left of each sheet
// going in, then back right and front left of each coming out. Each entry is
// HalfLines of that half; a missing side reads as no lines.
std::vector<std::vector<std::string>> FoldedPages(const std::vector<Sheet>& sheets,
                                                  int foldColumn = kFoldColumn);

struct Cell {
  int row = 0;
  int column = 0;
};
// Where the text first stands on the side (rows top to bottom).
std::optional<Cell> Find(const Side& side, std::string_view text);

}  // namespace testprinter
