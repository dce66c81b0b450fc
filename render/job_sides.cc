/*
 * Turns a PCL stream into sides that can be asked for by index. The constructor runs the whole
 * stream once to count the sides and find the text edges, then rewinds; Side later feeds it in
 * chunks until the wanted side has come out through Take. Parser, interpreter, fed_ and emitted_
 * describe one position in the stream, so Restart resets them together.
 */
#include "render/job_sides.h"

#include "render/pcl_interpreter.h"
#include "render/pcl_parser.h"

namespace render {
namespace {

constexpr std::size_t kFeedChunk = 16 * 1024;
constexpr std::size_t kKeptSides = 4;

}  // namespace

JobSides::JobSides(std::string pcl, paper::Size paper) : pcl_(std::move(pcl)), paper_(paper) {
  Restart();
  // Take keeps nothing at this value: even side 0 is not below -1000 + 4 - 1 = -997.
  wanted_ = -1000;  // counting only
  parser_->Feed(pcl_);
  interpreter_->EndOfData();
  fed_ = pcl_.size();
  count_ = emitted_;
  kept_.clear();
  Restart();
}

JobSides::~JobSides() = default;

void JobSides::NoteTextEdges(const SideDrawing& side) {
  const double fold = side.width / 2;
  for (const TextRun& run : side.runs)
    for (const PlacedChar& c : run.chars) {
      double& edge = c.x < fold ? leftEdge_ : rightEdge_;
      if (c.ch != U' ' && (edge < 0 || c.x < edge)) edge = c.x;
    }
}

void JobSides::Restart() {
  // The parser was built on the old interpreter, so it goes before that one is replaced.
  parser_.reset();
  interpreter_ = std::make_unique<PclInterpreter>(paper_, fonts_,
                                                  [this](const SideDrawing& side) { Take(side); });
  parser_ = std::make_unique<PclParser>(*interpreter_);
  fed_ = 0;
  emitted_ = 0;
}

void JobSides::Take(const SideDrawing& side) {
  const int index = emitted_++;
  if (index >= count_) NoteTextEdges(side);
  // The side asked for, the one before it and those just after it stay.
  if (index < wanted_ - 1 || index >= wanted_ + static_cast<int>(kKeptSides) - 1) return;
  // With wanted_ at 5, sides 4 to 7 get this far.
  kept_.emplace_back(index, side);
  while (kept_.size() > kKeptSides && kept_.front().first < wanted_ - 1) kept_.pop_front();
  if (kept_.size() > kKeptSides) kept_.pop_front();
}

void JobSides::FeedUntil(int index) {
  while (emitted_ <= index && fed_ < pcl_.size()) {
    const std::size_t n = std::min(kFeedChunk, pcl_.size() - fed_);
    parser_->Feed(std::string_view(pcl_).substr(fed_, n));
    fed_ += n;
  }
  if (emitted_ <= index) interpreter_->EndOfData();
}

const SideDrawing& JobSides::Side(int index) {
  for (const auto& [at, side] : kept_)
    if (at == index) return side;
  // A side behind the interpreter: it reads the stream again from the start.
  if (index < emitted_) Restart();
  wanted_ = index;
  // This ends the life of any side returned by reference earlier.
  kept_.clear();
  FeedUntil(index);
  for (const auto& [at, side] : kept_)
    if (at == index) return side;
  static const SideDrawing kNone;
  return kNone;
}

}  // namespace render
