// The values a job is printed with: the job form's choices, the font
// options, the booklet options, the page geometry, the values derived from
// them before printing, and the print-run state the scan, the passes and the
// renderer share. The run sequence keeps them (Settings) between the forms;
// each job takes a copy of its own (print/job.h).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/file_stamp.h"
#include "platform/paper_size.h"
#include "platform/text.h"

struct JobOptions {
  Text<kPathCapacity> FileToPrint;  // path of the text file to print, never cut
  Text<80> Title;           // title page text; empty: no title page
  std::string TitleGiven;   // the title's words as the command line gave them, in UTF-8
  Text<1> FileNameStamp;    // "Y": file name on each page's top line
  Text<1> DateStamp;        // "Y": date on each page's top line
  Text<1> NumberPages;      // "Y": pages numbered
  Text<1> HolePunchMargin;  // "Y": inner margins 10 columns away from the fold
  Text<1> SeriesII;         // "Y": face-down collated output, back pass reversed
  Text<2> CenterLine;       // "Y": rule along the fold
  Text<2> BlankPageNote;    // "Y": note on pages beyond the text
  Text<2> Copies;           // copies, sent to the printer as text
};

// The six values that select a printer font, as one escape command, the
// font options and a page's recorded font all hold them.
struct PrinterFont {
  int16_t typeface = 0, spacing = 0, pitch = 0, height = 0, style = 0, weight = 0;
};

struct FontOptions {
  int16_t Typeface = 0;  // PCL typeface; below 4 goes with the PC-8 symbol set
  int16_t Spacing = 0;   // 0 fixed, 1 proportional
  int16_t Pitch = 17;    // characters per inch
  int16_t Height = 10;   // points
  int16_t Italics = 0;   // PCL style
  int16_t Weight = 0;    // PCL stroke weight
  double LinesPerInch = 9.2;
  int16_t MaxCharsPerLine = 70;  // visible characters before wrap or cut
  Text<1> Wrap = "Y";            // "Y"/"y": wrap long lines, else cut them
  Text<1> EscapeChar = "\\";     // in-text escape character; empty: none
  Text<30> SoftFontMask = "C:\\FONTS\\*.??L";
  int16_t StartingPageNum = 1;  // number printed on logical page 1

  PrinterFont Font() const { return {Typeface, Spacing, Pitch, Height, Italics, Weight}; }
  void SetFont(const PrinterFont& f) {
    Typeface = f.typeface;
    Spacing = f.spacing;
    Pitch = f.pitch;
    Height = f.height;
    Italics = f.style;
    Weight = f.weight;
  }
};

// The booklet form (F5): the sheet the booklet is laid out for, the duplex
// unit and the signatures. Stored in quirette.cfg after the font options.
enum class PaperChoice { kSystem, kLetter, kA4 };
inline constexpr int kMaxSignatureSheets = 40;
// Creep compensation, inches per sheet: the most the form and quirette.cfg take.
inline constexpr double kMaxCreep = 0.020;
// "SYSTEM", "LETTER", "A4": the paper's name in quirette.cfg and on the form.
const char* PaperChoiceName(PaperChoice choice);
// The choice a name stands for, in any case; false for another name.
bool PaperChoiceFromName(std::string_view name, PaperChoice* choice);
// The creep as quirette.cfg and the form show it: inches, three decimals.
std::string CreepText(double inches);
// A creep written as a decimal number of inches, 0 to kMaxCreep; false for
// any other text.
bool ParseCreep(std::string_view text, double* inches);
struct BookletOptions {
  PaperChoice Paper = PaperChoice::kSystem;  // kSystem: the system's paper size
  bool Duplex = false;                       // both sides in one pass on the printer's duplex unit
  int16_t SignatureSheets = 0;  // sheets per signature, 1..kMaxSignatureSheets; 0: one booklet
  // Inches per sheet, 0..kMaxCreep: the i-th sheet from the outside of its
  // signature has the text of both halves moved i * creep toward the fold,
  // since the inner sheets of a folded signature stand out at the fore-edge.
  double creep = 0;
};

struct PageGeometry {
  int16_t CenterLinePosition = 3800;  // decipoints
  int16_t CenterLineLength = 7344;    // decipoints
  int16_t LeftPageLeftMargin = 5;     // print columns
  int16_t RightPageLeftMargin = 91;
  int16_t LeftPageRightMargin = 85;
  int16_t RightPageRightMargin = 171;
  double TextLengthInches = 7.4;
  // The A4.Dat the values came from; empty: built in, for the job's paper.
  std::string ReadFrom;
};

// The built-in geometry of a paper size: Letter's is the defaults above; A4's
// puts the fold and the text blocks where the same rules put them on A4.
PageGeometry BuiltInGeometry(paper::Size size);

// The font in force at a page start; each field the low byte of its value.
struct PageFontState {
  uint8_t typeface = 0, spacing = 0, pitch = 0, height = 0, italics = 0, weight = 0;
  uint8_t maxCharsPerLine = 0;
  uint8_t underline = 0;
  // Not part of the font: the page begins inside a wrapped line, so its first
  // line starts with the continuation prefix, as the scan saw it.
  bool continuation = false;

  PrinterFont Font() const { return {typeface, spacing, pitch, height, italics, weight}; }
  void SetFont(const PrinterFont& f) {
    typeface = LowByte(f.typeface);
    spacing = LowByte(f.spacing);
    pitch = LowByte(f.pitch);
    height = LowByte(f.height);
    italics = LowByte(f.style);
    weight = LowByte(f.weight);
  }
  static uint8_t LowByte(int16_t value) { return static_cast<uint8_t>(value & 0xFF); }
};

struct SheetPages {
  int16_t frontRight = 0, frontLeft = 0, backRight = 0, backLeft = 0;
};

constexpr int kMaxPages = 600;
constexpr int kMaxSheets = 150;

// Derived just before printing by DeriveJobFlags and LinesPerPage.
struct DerivedFlags {
  bool fileNameStampOn = false;
  bool dateStampOn = false;
  bool numberPagesOn = false;
  int16_t lineLengthLimit = 70;
  bool seriesIIOn = false;
  int16_t linesPerPage = 68;
  paper::Size paperSize = paper::Size::kLetter;  // the paper choice, the system's resolved
  Text<80> dateStampText;  // the date and time the program started, as the stamp shows them
};

// What the scan and the passes of one job find and leave: each job holds
// its own (print/job.h).
struct PrintRunState {
  int escapeByte = -1;  // -1: no escape character active
  bool underlineOn = false;
  bool frontPass = true;
  // Numbered from 1, as pages and sheets are; entry 0 is unused.
  std::array<int32_t, kMaxPages + 1> pageStart{};
  std::array<PageFontState, kMaxPages + 2> pageFont{};
  std::array<SheetPages, kMaxSheets + 1> sheetPages{};
  int16_t lineCounter = 0;
  int16_t pageCounter = 0;
  int16_t sheetCount = 0;
  int16_t currentSheet = 0;
  int statusColumn = 1, statusRow = 1;
  bool continuationPending = false;
  bool tooManyPages = false;   // the scan found more pages than the tables hold
  int16_t signatureCount = 1;  // signatures the sheets are folded in; 1: one booklet
  bool coverPrinted = false;  // the title page went to the printer
  bool utf8Text = false;      // the text is read as UTF-8, decided once when it is opened
  int32_t replacedChars = 0;  // characters of a UTF-8 text the printer's symbol set lacks
  // A UTF-8 text on a route drawn as PDF: it goes out in the UTF-8 symbol
  // set, each character whole, wide ones taking two columns.
  bool utf8Output = false;
  // The text as it was when it was opened and its pages counted; a pass
  // prints only while the open file is still that version.
  FileStamp textCounted;
};

// What the forms edit and the command line and the settings files fill:
// the choices of the next job, kept by the run sequence.
struct Settings {
  JobOptions job;
  FontOptions font;
  BookletOptions booklet;
  PageGeometry geometry;
  Text<80> dateStampText;  // the date and time the program started, as the stamp shows them
};

// The start-up settings: the font defaults and the two job texts "Y".
Settings DefaultSettings();
// Empties the job texts the command line then fills.
void ClearJobTexts(JobOptions& job);
// The title in UTF-8: as the command line gave it while Title still holds
// that title, else the title's code page 437 cells.
std::string TitleInUtf8(const JobOptions& job);
// The paper the booklet options choose, the system's looked up now.
paper::Size ChosenPaperSize(const BookletOptions& booklet);
// The flags from the job texts and the paper from the booklet options.
DerivedFlags DeriveJobFlags(const JobOptions& job, const BookletOptions& booklet);
// The built-in geometry of paper, unless A4.Dat gave one.
PageGeometry ChosenPageGeometry(const PageGeometry& geometry, paper::Size paper);
// The text lines of a page: the text height times the line spacing.
int16_t LinesPerPage(const PageGeometry& geometry, const FontOptions& font);
