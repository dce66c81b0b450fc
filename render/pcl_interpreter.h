// The page model of a LaserJet for the program's own PCL. Text and control
// bytes are placed here; every escape sequence goes through the command
// table (pcl_commands.h) to change the printer's state (pcl_page_state.h).
// Sheet sides come out in the order the printer would print them, each as
// a drawing in points on the physical sheet.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/paper_size.h"
#include "render/pcl_page_state.h"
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
  bool duplex() const { return state_.duplex; }

  void Byte(uint8_t byte) override;
  void TwoCharacter(char command) override;
  void Parameter(const PclParameter& p) override;
  void DataSkipped(const PclParameter& p, uint64_t count) override;

 private:
  friend struct PclCommandHandlers;

  void Print(uint8_t byte);
  void PrintCharacter(char32_t ch);
  void Place(char32_t ch, double advance, double stretch = 1);
  void LineFeed();
  void CarriageReturn() { state_.x = state_.left; }
  void FormFeed();
  void Tab();
  void Backspace();
  void EjectSide();
  void EjectIfMarked();
  void Fill(const Box& rectangle);
  void Note(const std::string& text);

  double Hmi();            // the HMI in force, decipoints
  double FontHmi() const;  // the HMI a newly selected font brings
  Face CurrentFace() const;
  double CurrentSize() const;

  Metrics& metrics_;
  SideOutput output_;
  std::vector<std::string> notes_;
  bool softFontNoted_ = false;

  PageState state_;
  Utf8Characters utf8_;  // a character of the UTF-8 symbol set begun

  SideDrawing side_;
  bool marked_ = false;
};

}  // namespace render
