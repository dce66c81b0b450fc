/*
 * Writes a side's drawing as lines of words and reads such lines back, with the same number format
 * for plain lists of numbers. Put writes each number with a space before it, and Words takes a
 * line apart again, so the two must agree on the separator. SideDrawingFromText cuts the text into
 * lines and ReadLine adds each to the drawing, with ReadRun for the runs. The first bad line stops
 * the reading and empties the drawing.
 */
#include "render/side_drawing_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <utility>

namespace render {
namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

// Without a precision, to_chars gives the shortest digits that read back as the same double,
// whatever the locale: 0.1 + 0.2 becomes 0.30000000000000004. The buffer has room for the longest
// of them.
void Put(std::string* out, double value) {
  char digits[32];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
  out->push_back(' ');
  out->append(digits, ec == std::errc() ? end : digits);
}

// Each face's family as the text names it.
constexpr std::pair<Family, std::string_view> kFamilies[] = {
    {Family::kMono, "m"}, {Family::kSans, "s"}, {Family::kSerif, "r"}};

std::string_view FamilyWord(Family family) {
  for (const auto& [f, word] : kFamilies)
    if (f == family) return word;
  return "m";
}

// The words of one line, read in turn.
class Words {
 public:
  // Only a view is kept, so the line must outlive this object and the words taken from it.
  explicit Words(std::string_view line) : rest_(line) {}

  // Several spaces count as one, and an empty word means the line is used up.
  std::string_view Next() {
    const std::size_t start = rest_.find_first_not_of(' ');
    if (start == std::string_view::npos) return rest_ = {};
    rest_.remove_prefix(start);
    const std::size_t end = std::min(rest_.find(' '), rest_.size());
    const std::string_view word = rest_.substr(0, end);
    rest_.remove_prefix(end);
    return word;
  }
  // The whole word must be the number: "0x1" stops after the 0 and "1,2" after the 1, so both are
  // refused. from_chars accepts "inf" and "nan", hence the isfinite check, and reports 1e999 as
  // out of range.
  bool Number(double* value) {
    const std::string_view word = Next();
    if (word.empty()) return false;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), *value);
    return ec == std::errc() && end == word.data() + word.size() && std::isfinite(*value);
  }
  bool Flag(bool* value) {
    const std::string_view word = Next();
    *value = word == "1";
    return word == "0" || word == "1";
  }
  bool AtEnd() { return rest_.find_first_not_of(' ') == std::string_view::npos; }

 private:
  std::string_view rest_;
};

bool ReadRun(Words& words, TextRun* run) {
  const std::string_view family = words.Next();
  const auto* named = std::find_if(std::begin(kFamilies), std::end(kFamilies),
                                   [&](const auto& f) { return f.second == family; });
  if (named == std::end(kFamilies)) return false;
  run->face.family = named->first;
  if (!words.Flag(&run->face.bold) || !words.Flag(&run->face.italic) || !words.Number(&run->size) ||
      !words.Number(&run->baseline) || !words.Number(&run->stretch))
    return false;
  // The characters run to the end of the line in pairs of code and place. None at all is allowed,
  // but a code without its place is not.
  while (!words.AtEnd()) {
    double ch = 0;
    PlacedChar c;
    if (!words.Number(&ch) || !words.Number(&c.x)) return false;
    // Checked while still a double, before the cast: 65.5, -1 and 1114112, one past the last code
    // point, are refused.
    if (ch < 0 || ch > kLastCodePoint || ch != std::floor(ch)) return false;
    c.ch = static_cast<char32_t>(ch);
    run->chars.push_back(c);
  }
  return true;
}

bool ReadLine(std::string_view line, bool first, SideDrawing* side) {
  Words words(line);
  const std::string_view kind = words.Next();
  // The line "side" must come first and only once; this one test refuses both a missing and a
  // repeated one.
  if (first != (kind == "side")) return false;
  if (kind == "side")
    return words.Number(&side->width) && words.Number(&side->height) && words.AtEnd();
  if (kind == "run") {
    TextRun run;
    if (!ReadRun(words, &run)) return false;
    side->runs.push_back(std::move(run));
    return true;
  }
  if (kind == "box") {
    Box box;
    if (!words.Number(&box.x) || !words.Number(&box.y) || !words.Number(&box.width) ||
        !words.Number(&box.height) || !words.Number(&box.gray))
      return false;
    // The box is added before the end of the line is checked. A word too many still leaves no box,
    // because the caller empties the drawing.
    side->boxes.push_back(box);
    return words.AtEnd();
  }
  return false;
}

}  // namespace

std::string SideDrawingText(const SideDrawing& side) {
  std::string out = "side";
  Put(&out, side.width);
  Put(&out, side.height);
  out += '\n';
  for (const TextRun& run : side.runs) {
    out += "run ";
    out += FamilyWord(run.face.family);
    out += run.face.bold ? " 1" : " 0";
    out += run.face.italic ? " 1" : " 0";
    Put(&out, run.size);
    Put(&out, run.baseline);
    Put(&out, run.stretch);
    for (const PlacedChar& c : run.chars) {
      out += ' ';
      out += std::to_string(static_cast<uint32_t>(c.ch));
      Put(&out, c.x);
    }
    out += '\n';
  }
  for (const Box& box : side.boxes) {
    out += "box";
    for (double value : {box.x, box.y, box.width, box.height, box.gray}) Put(&out, value);
    out += '\n';
  }
  return out;
}

bool SideDrawingFromText(std::string_view text, SideDrawing* side) {
  *side = {};
  bool first = true;
  while (!text.empty()) {
    // The last line may lack its newline. An empty line has no kind, so ReadLine refuses it.
    const std::size_t end = std::min(text.find('\n'), text.size());
    if (!ReadLine(text.substr(0, end), first, side)) {
      *side = {};
      return false;
    }
    first = false;
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  // Still first means that no line was read: an empty text is no drawing.
  return !first;
}

std::string NumbersText(std::initializer_list<double> values) {
  std::string out;
  for (double value : values) Put(&out, value);
  // Drops the space Put wrote before the first number, so {3, 0.5} gives "3 0.5".
  return out.empty() ? out : out.substr(1);
}

// An empty text is a good, empty list, so callers must check how many numbers they got. After a
// failure *values holds the numbers before the bad word.
bool NumbersFromText(std::string_view text, std::vector<double>* values) {
  values->clear();
  Words words(text);
  while (!words.AtEnd()) {
    double value = 0;
    if (!words.Number(&value)) return false;
    values->push_back(value);
  }
  return true;
}

}  // namespace render
