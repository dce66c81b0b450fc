// The page model of a LaserJet for the program's own PCL: cursor, margins,
// line and character spacing, fonts, underline, rules, orientation, paper
// and copies. Sheet sides come out in the order the printer would print
// them, each as a drawing in points on the physical sheet. What each escape
// sequence changes is in pcl_commands.cc.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/paper_size.h"
#include "render/pcl_parser.h"
#include "render/side_drawing.h"
#include "render/symbol_sets.h"

namespace render {

// Called once per printed copy of a side.
using SideOutput = std::function<void(const SideDrawing&)>;

class PclInterpreter : public PclHandler {
 public:
  // paper: the size in the tray until the stream selects one.
  PclInterpreter(paper::Size paper, Metrics& metrics, SideOutput output);

  // A marked side still in the printer goes out, as at the end of a job.
  void EndOfData();

  // What a user should know about the stream, each said once (soft fonts).
  const std::vector<std::string>& notes() const { return notes_; }
  bool duplex() const { return duplex_; }

  void Byte(uint8_t byte) override;
  void TwoCharacter(char command) override;
  void Parameter(const PclParameter& p) override;
  void DataSkipped(const PclParameter& p, uint64_t count) override;

 private:
  struct FontState {
    SymbolSet symbols = SymbolSet::kLatin1;
    bool proportional = false;
    double pitch = 10;
    double height = 12;
    int style = 0;
    int weight = 0;
    int typeface = 3;
  };
  struct Cursor {
    double x = 0, y = 0;
  };

  void Print(uint8_t byte);
  void PrintCharacter(char32_t ch);
  void Place(char32_t ch, double advance, double stretch = 1);
  void LineFeed();
  void CarriageReturn() { x_ = left_; }
  void FormFeed();
  void Tab();
  void Backspace();
  void EjectSide();
  void EjectIfMarked();

  void PageControl(const PclParameter& p);
  void Position(const PclParameter& p);
  void FontParameter(const PclParameter& p);
  void RectangleOrFont(const PclParameter& p);
  void Pcl5Units(const PclParameter& p);
  void SetLeftMargin(double x);
  void SetRightMargin(double edge);
  void Note(const std::string& text);

  void Reset();
  void PageDefaults();
  void SetTopMargin(double top);
  void StartSide();
  void SetPitch(double pitch);
  void FontChanged();
  double Hmi();            // the HMI in force, decipoints
  double FontHmi() const;  // the HMI a newly selected font brings
  Face CurrentFace() const;
  double CurrentSize() const;
  double SheetX(double x) const;  // points from the sheet's left edge of a logical x
  double PageWidth() const;       // logical page, decipoints
  double PageLength() const;      // logical page, decipoints
  double TopOfText() const { return 0.75 * vmi_; }

  Metrics& metrics_;
  SideOutput output_;
  std::vector<std::string> notes_;
  bool softFontNoted_ = false;

  paper::Size paper_;
  bool landscape_ = false;
  int copies_ = 1;
  bool duplex_ = false;
  bool perforationSkip_ = true;
  bool wrap_ = false;
  int lineTermination_ = 0;
  bool underline_ = false;
  FontState font_;
  double hmi_ = 72, vmi_ = 120;  // decipoints
  bool hmiStale_ = true;         // the font changed since hmi_ was taken from it
  bool hmiByCommand_ = false;    // hmi_ came from ESC &k#H, not from the font
  double left_ = 0, right_ = 0;  // margins, from the logical page's left edge
  double top_ = 0;               // top margin, from the logical page's top
  double textLength_ = 0;        // from the top margin
  double rectWidth_ = 0, rectHeight_ = 0;
  double shading_ = 0;         // *c#G percent for pattern 2
  double unitsPerInch_ = 300;  // PCL units for *p#X / *p#Y
  double lastAdvance_ = 0;
  std::vector<Cursor> pushed_;  // &f0S / &f1S

  double x_ = 0, y_ = 0;  // the cursor; y from the top margin, on the baseline

  Utf8Characters utf8_;  // a character of the UTF-8 symbol set begun

  SideDrawing side_;
  bool marked_ = false;
};

}  // namespace render
