#include "tests/pcl_printer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace testprinter {
namespace {

constexpr uint8_t kEsc = 27;
constexpr double kEpsilon = 1e-6;
constexpr double kInch = 720;             // decipoints
constexpr double kVmiUnit = kInch / 48;   // ESC &l#C counts 1/48 inch
constexpr double kHmiUnit = kInch / 120;  // ESC &k#H counts 1/120 inch
constexpr double kDot = kInch / 300;      // ESC *c#A / #B count 300 dpi dots
constexpr double kGridHmi = kInch / kGridPitch;
constexpr double kMaxValue = 1e9;  // keeps absurd digit runs finite
constexpr double kMaxRow = 1e6;    // keeps row numbers inside an int

// Logical page width and length in decipoints, as a LaserJet sets them.
struct PageSize {
  double width, length;
};
PageSize LogicalPage(Paper paper, bool landscape) {
  if (paper == Paper::kA4) {
    return landscape ? PageSize{8133.6, 5953} : PageSize{5611.2, 8419};
  }
  return landscape ? PageSize{7632, 6120} : PageSize{5760, 7920};
}

// One parameter of an escape sequence: ESC prefix group value terminator.
struct Param {
  char prefix = 0;  // '&', '(', '*' ...
  char group = 0;   // 'l', 'a', 's' ... or 0 when the sequence has none
  char letter = 0;  // the terminator, upper-cased
  double value = 0;
  bool relative = false;  // the value carried a sign
  std::string text;       // the value as sent
};

constexpr int Key(char prefix, char group) { return prefix << 8 | group; }

std::string Describe(const Param& p) {
  std::string s = "ESC ";
  s += p.prefix;
  if (p.group) s += p.group;
  s += p.text;
  if (p.letter) s += p.letter;
  return s;
}

class Interpreter {
 public:
  Interpreter(std::string_view in, Paper paper) : in_(in), paper_(paper) { ResetPrinter(); }

  Job Run() {
    while (pos_ < in_.size()) Byte(static_cast<uint8_t>(in_[pos_++]));
    if (marked_) EjectPage(Eject::kEndOfData);
    job_.font = font_;
    return std::move(job_);
  }

 private:
  void Byte(uint8_t b) {
    switch (b) {
      case kEsc:
        Escape();
        return;
      case 13:
        x_ = left_;
        return;
      case 10:
        LineFeed();
        return;
      case 12:
        EjectPage(Eject::kFormFeed);
        return;
      default:
        // Other control bytes have no effect on a LaserJet's page.
        if (b >= 32) Print(static_cast<char>(b));
    }
  }

  void Escape() {
    if (pos_ >= in_.size()) {
      job_.problems.push_back("truncated ESC");
      return;
    }
    uint8_t c = static_cast<uint8_t>(in_[pos_]);
    if (c >= 48 && c <= 126) {
      ++pos_;
      TwoByteCommand(static_cast<char>(c));
    } else if (c >= 33 && c <= 47) {
      ++pos_;
      Parameterised(static_cast<char>(c));
    } else {
      // Not a command: the byte is taken as data again.
      job_.problems.push_back("malformed ESC " + std::to_string(c));
    }
  }

  void TwoByteCommand(char c) {
    if (c == 'E') {
      if (marked_) EjectPage(Eject::kReset);
      ResetPrinter();
    } else if (c == '9') {
      left_ = 0;
      right_ = page_.width;
    } else if (c == '=') {
      MoveDown(vmi_ / 2, 0);
    } else {
      job_.problems.push_back(std::string("unknown ESC ") + c);
    }
  }

  // ESC prefix [group] (value param)* value terminator, where every
  // parameter but the last ends in a lower-case letter.
  void Parameterised(char prefix) {
    Param p;
    p.prefix = prefix;
    if (pos_ < in_.size() && in_[pos_] >= 96 && in_[pos_] <= 126) {
      p.group = in_[pos_++];
    }
    for (;;) {
      ReadValue(&p);
      if (pos_ >= in_.size()) {
        job_.problems.push_back("truncated " + Describe(p));
        return;
      }
      char t = in_[pos_];
      bool more = t >= 96 && t <= 126;
      if (!more && !(t >= 64 && t <= 94)) {
        job_.problems.push_back("malformed " + Describe(p));
        return;  // the offending byte is read again as data
      }
      ++pos_;
      p.letter = more ? static_cast<char>(t - 32) : t;
      Execute(p);
      if (!more) return;
    }
  }

  void ReadValue(Param* p) {
    p->value = 0;
    p->relative = false;
    p->text.clear();
    bool negative = false;
    if (pos_ < in_.size() && (in_[pos_] == '+' || in_[pos_] == '-')) {
      negative = in_[pos_] == '-';
      p->relative = true;
      p->text += in_[pos_++];
    }
    double scale = 0;  // 0 before the decimal point, then 0.1, 0.01 ...
    while (pos_ < in_.size()) {
      char ch = in_[pos_];
      if (ch == '.' && scale == 0) {
        scale = 0.1;
      } else if (ch >= '0' && ch <= '9') {
        int d = ch - '0';
        if (scale == 0) {
          p->value = std::min(kMaxValue, p->value * 10 + d);
        } else {
          p->value += d * scale;
          scale /= 10;
        }
      } else {
        break;
      }
      p->text += ch;
      ++pos_;
    }
    if (negative) p->value = -p->value;
  }

  void Execute(const Param& p) {
    if (p.letter == 'W') {  // binary data follows, whatever the command
      SkipData(p);
      return;
    }
    const double v = p.value;
    switch (Key(p.prefix, p.group)) {
      case Key('&', 'l'):
        PageControl(p);
        return;
      case Key('&', 'a'):
        Position(p);
        return;
      case Key('(', 's'):
        FontParameter(p);
        return;
      case Key('*', 'c'):
        RectangleOrFont(p);
        return;
      case Key('(', 0):
        font_.symbolSet = p.text + p.letter;
        hmi_ = FontHmi();
        return;
      case Key('&', 'k'):
        if (p.letter == 'H' && v >= 0) hmi_ = v * kHmiUnit;
        if (p.letter == 'H') return;
        break;
      case Key('&', 'd'):
        if (p.letter == 'D' || p.letter == '@') {
          underline_ = p.letter == 'D';
          return;
        }
        break;
      default:
        // Secondary font and language switching put nothing on the page.
        if (p.prefix == ')' || p.prefix == '%') return;
    }
    job_.problems.push_back("unknown " + Describe(p));
  }

  void PageControl(const Param& p) {
    const double v = p.value;
    switch (p.letter) {
      case 'O':
        SetOrientation(static_cast<int>(v));
        break;
      case 'X':
        if (v >= 1) copies_ = static_cast<int>(std::min(v, 999.0));
        break;
      case 'L':
        if (v == 0 || v == 1) perforationSkip_ = v == 1;
        break;
      case 'E':
        SetTopMargin(v * vmi_);
        break;
      case 'F':
        if (v >= 1 && top_ + v * vmi_ <= page_.length + kEpsilon) textLength_ = v * vmi_;
        break;
      case 'C':
        if (v >= 0 && v <= 336) vmi_ = v * kVmiUnit;
        break;
      case 'D':
        if (v > 0 && v <= 48) vmi_ = kInch / v;
        break;
      case 'A':
        if (v == 2 || v == 26) SetPaper(v == 26 ? Paper::kA4 : Paper::kLetter);
        break;
      case 'S':
        if (v == 0 || v == 1 || v == 2) SetDuplex(static_cast<Duplex>(static_cast<int>(v)));
        break;
      default:
        job_.problems.push_back("unknown " + Describe(p));
    }
  }

  void FontParameter(const Param& p) {
    switch (p.letter) {
      case 'P':
        font_.spacing = static_cast<int>(p.value);
        break;
      case 'H':
        if (p.value > 0) font_.pitch = p.value;
        break;
      case 'V':
        font_.height = p.value;
        break;
      case 'S':
        font_.style = static_cast<int>(p.value);
        break;
      case 'B':
        font_.weight = static_cast<int>(p.value);
        break;
      case 'T':
        font_.typeface = static_cast<int>(p.value);
        break;
      default:
        job_.problems.push_back("unknown " + Describe(p));
        return;
    }
    hmi_ = FontHmi();
  }

  // The HMI a font selection brings: its space, to the nearest dot.
  double FontHmi() const {
    double space = font_.spacing == 1 ? std::max(0.0, font_.height) / 4 * 10 : kInch / font_.pitch;
    return std::round(space / kDot) * kDot;
  }

  void Position(const Param& p) {
    const double v = p.value;
    // A margin is a whole column: a printer drops the value's fraction.
    const double column = std::floor(v);
    switch (p.letter) {
      case 'L':
        // A left margin at or past the right margin is ignored.
        if (v >= 0 && column * hmi_ < right_ - kEpsilon) {
          left_ = column * hmi_;
          x_ = std::max(x_, left_);
        }
        break;
      case 'M': {
        double edge = std::min((column + 1) * hmi_, page_.width);
        if (v >= 0 && edge > left_ + kEpsilon) {
          right_ = edge;
          x_ = std::min(x_, right_);
        }
        break;
      }
      case 'C':
        MoveTo(p.relative ? x_ + v * hmi_ : v * hmi_);
        break;
      case 'H':
        MoveTo(p.relative ? x_ + v : v);
        break;
      case 'R': {
        double rows = std::clamp(p.relative ? row_ + v : v, -kMaxRow, kMaxRow);
        SetRow(static_cast<int>(std::floor(rows + kEpsilon)),
               p.relative ? y_ + v * vmi_ : v * vmi_);
        break;
      }
      case 'V': {
        double y = p.relative ? y_ + v : v;
        double rows = vmi_ > 0 ? std::clamp(y / vmi_, -kMaxRow, kMaxRow) : row_;
        SetRow(static_cast<int>(std::lround(rows)), y);
        break;
      }
      default:
        job_.problems.push_back("unknown " + Describe(p));
    }
  }

  void RectangleOrFont(const Param& p) {
    const double v = p.value;
    switch (p.letter) {
      case 'A':
        rectWidth_ = v * kDot;
        break;
      case 'B':
        rectHeight_ = v * kDot;
        break;
      case 'H':
        rectWidth_ = v;
        break;
      case 'V':
        rectHeight_ = v;
        break;
      case 'P':
        side_.rules.push_back({x_, y_, rectWidth_, rectHeight_, static_cast<int>(v)});
        marked_ = true;
        break;
      case 'D':
        font_.fontId = static_cast<int>(v);
        break;
      case 'E':
        break;  // character code of the next character download
      case 'F':
        FontControl(static_cast<int>(v));
        break;
      default:
        job_.problems.push_back("unknown " + Describe(p));
    }
  }

  void FontControl(int op) {
    auto current = [&](const SoftFont& f) { return f.id == font_.fontId; };
    auto& fonts = job_.fonts;
    if (op == 0) fonts.clear();
    if (op == 1) std::erase_if(fonts, [](const SoftFont& f) { return !f.permanent; });
    if (op == 2) std::erase_if(fonts, current);
    if (op == 4 || op == 5) {
      for (SoftFont& f : fonts) {
        if (current(f)) f.permanent = op == 5;
      }
    }
  }

  void SkipData(const Param& p) {
    size_t count = p.value > 0 ? static_cast<size_t>(p.value) : 0;
    count = std::min(count, in_.size() - pos_);
    pos_ += count;
    if (p.prefix == ')' && p.group == 's') {
      std::erase_if(job_.fonts, [&](const SoftFont& f) { return f.id == font_.fontId; });
      job_.fonts.push_back({font_.fontId, static_cast<long>(count), 0, false});
    } else if (p.prefix == '(' && p.group == 's') {
      for (SoftFont& f : job_.fonts) {
        if (f.id == font_.fontId) ++f.characters;
      }
    }
  }

  void Print(char ch) {
    // Past the right margin a character is dropped; a cursor placed beyond
    // the margin may still print up to the edge of the logical page.
    double limit = x_ > right_ + kEpsilon ? page_.width : right_;
    if (x_ + hmi_ > limit + kEpsilon) return;
    bool onPage = top_ + y_ >= -kEpsilon && top_ + y_ < page_.length - kEpsilon;
    if (onPage) Place(ch);
    x_ += hmi_;
  }

  void Place(char ch) {
    int col;
    if (runOpen_ && runRow_ == row_ && hmi_ > kEpsilon && std::abs(x_ - runX_) < kEpsilon) {
      col = runColumn_;
    } else {
      col = static_cast<int>(std::lround(x_ / kGridHmi));
      side_.runStarts[{row_, col}] = {x_, top_ + y_, hmi_, vmi_};
    }
    runOpen_ = true;
    runRow_ = row_;
    runColumn_ = col + 1;
    runX_ = x_ + hmi_;
    std::string& cells = side_.rows[row_];
    if (cells.size() <= static_cast<size_t>(col)) cells.resize(col + 1, ' ');
    if (ch != ' ') {
      cells[col] = ch;
      marked_ = true;
    }
    if (underline_) {
      std::string& marks = side_.underline[row_];
      if (marks.size() <= static_cast<size_t>(col)) marks.resize(col + 1, ' ');
      marks[col] = '_';
    }
  }

  void LineFeed() { MoveDown(vmi_, 1); }

  void MoveDown(double distance, int rows) {
    y_ += distance;
    row_ += rows;
    if (perforationSkip_ && y_ > textLength_ + kEpsilon) {
      EjectPage(Eject::kPerforationSkip);
    }
  }

  void MoveTo(double x) { x_ = std::clamp(x, 0.0, page_.width); }

  void SetRow(int row, double y) {
    row_ = row;
    y_ = std::clamp(y, -top_, page_.length - top_);
  }

  void EjectPage(Eject why) {
    side_.landscape = landscape_;
    side_.copies = copies_;
    side_.paper = paper_;
    side_.duplex = duplex_;
    side_.back = onBack_;
    side_.eject = why;
    // A duplex sheet takes two sides, front then back.
    onBack_ = duplex_ != Duplex::kSimplex && !onBack_;
    job_.sides.push_back(std::move(side_));
    side_ = Side{};
    marked_ = false;
    runOpen_ = false;
    row_ = 0;
    y_ = 0;
  }

  void SetTopMargin(double top) {
    if (top < 0 || top > page_.length) return;
    top_ = top;
    // A PCL 5 printer answers a top margin with its default text length:
    // whole lines that fit above half an inch from the page's foot.
    double room = page_.length - top_ - kInch / 2;
    textLength_ = vmi_ > 0 && room > 0 ? std::floor(room / vmi_ + kEpsilon) * vmi_ : 0;
  }

  // Margins, text area and cursor for a new page layout.
  void PageDefaults() {
    page_ = LogicalPage(paper_, landscape_);
    left_ = 0;
    right_ = page_.width;
    SetTopMargin(kInch / 2);
    x_ = 0;
    y_ = 0;
    row_ = 0;
    runOpen_ = false;
  }

  void SetOrientation(int o) {
    if (o < 0 || o > 3 || (o % 2 == 1) == landscape_) return;
    if (marked_) EjectPage(Eject::kPageSetup);
    landscape_ = o % 2 == 1;
    PageDefaults();
  }

  void SetPaper(Paper paper) {
    if (marked_) EjectPage(Eject::kPageSetup);
    paper_ = paper;
    onBack_ = false;
    PageDefaults();
  }

  // A change of duplex mode closes the page and goes on with a new sheet.
  void SetDuplex(Duplex mode) {
    if (marked_) EjectPage(Eject::kPageSetup);
    duplex_ = mode;
    onBack_ = false;
  }

  void ResetPrinter() {
    landscape_ = false;
    duplex_ = Duplex::kSimplex;
    onBack_ = false;
    copies_ = 1;
    perforationSkip_ = true;
    underline_ = false;
    vmi_ = 8 * kVmiUnit;
    rectWidth_ = rectHeight_ = 0;
    int id = font_.fontId;
    font_ = FontState{};
    font_.fontId = id;
    hmi_ = FontHmi();
    std::erase_if(job_.fonts, [](const SoftFont& f) { return !f.permanent; });
    PageDefaults();
  }

  std::string_view in_;
  size_t pos_ = 0;
  Job job_;
  Side side_;
  bool marked_ = false;

  Paper paper_;
  Duplex duplex_ = Duplex::kSimplex;
  bool onBack_ = false;  // the next side goes on the back of the last sheet
  PageSize page_{};
  bool landscape_ = false;
  int copies_ = 1;
  bool perforationSkip_ = true;
  bool underline_ = false;
  FontState font_;
  double hmi_ = 0, vmi_ = 0;
  double left_ = 0, right_ = 0;  // margins, from the logical page's left edge
  double top_ = 0;               // from the logical page's top
  double textLength_ = 0;        // from the top margin
  double rectWidth_ = 0, rectHeight_ = 0;

  double x_ = 0, y_ = 0;  // y from the top margin
  int row_ = 0;

  // The cell that continues the last printed character.
  bool runOpen_ = false;
  int runRow_ = 0, runColumn_ = 0;
  double runX_ = 0;
};

std::string Trim(std::string_view s) {
  size_t a = s.find_first_not_of(' ');
  if (a == std::string_view::npos) return "";
  size_t b = s.find_last_not_of(' ');
  return std::string(s.substr(a, b - a + 1));
}

}  // namespace

double PhysicalWidth(Paper paper, bool landscape) {
  // A4 is 210 x 297 mm, Letter 8.5 x 11 inches.
  if (paper == Paper::kA4) return (landscape ? 297 : 210) / 25.4 * kInch;
  return (landscape ? 11 : 8.5) * kInch;
}

double LogicalPageOffset(Paper paper, bool landscape) {
  // What the logical page leaves of the sheet, shared by both edges: 59 dots
  // for A4 landscape, 60 for Letter landscape, 71 and 75 in portrait.
  if (paper == Paper::kA4) return (landscape ? 59 : 71) * kDot;
  return (landscape ? 60 : 75) * kDot;
}

Job Read(std::string_view bytes, Paper paper) { return Interpreter(bytes, paper).Run(); }

std::string TextAt(const Side& side, int row) {
  auto it = side.rows.find(row);
  if (it == side.rows.end()) return "";
  std::string s = it->second;
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

std::vector<int> Rows(const Side& side) {
  std::vector<int> rows;
  for (const auto& [row, cells] : side.rows) {
    if (cells.find_first_not_of(' ') != std::string::npos) rows.push_back(row);
  }
  return rows;
}

std::string HalfText(const Side& side, int row, Half half, int foldColumn) {
  std::string s = TextAt(side, row);
  size_t fold = static_cast<size_t>(std::max(foldColumn, 0));
  if (half == Half::kLeft) return Trim(std::string_view(s).substr(0, std::min(fold, s.size())));
  return fold < s.size() ? Trim(std::string_view(s).substr(fold)) : "";
}

std::vector<std::string> HalfLines(const Side& side, Half half, int foldColumn) {
  std::vector<std::string> lines;
  for (int row : Rows(side)) {
    std::string s = HalfText(side, row, half, foldColumn);
    if (!s.empty()) lines.push_back(s);
  }
  return lines;
}

std::vector<std::vector<std::string>> FoldedPages(const std::vector<Sheet>& sheets,
                                                  int foldColumn) {
  auto lines = [&](const Side* side, Half half) {
    return side ? HalfLines(*side, half, foldColumn) : std::vector<std::string>{};
  };
  std::vector<std::vector<std::string>> pages;
  for (const Sheet& s : sheets) {
    pages.push_back(lines(s.front, Half::kRight));
    pages.push_back(lines(s.back, Half::kLeft));
  }
  for (auto it = sheets.rbegin(); it != sheets.rend(); ++it) {
    pages.push_back(lines(it->back, Half::kRight));
    pages.push_back(lines(it->front, Half::kLeft));
  }
  return pages;
}

std::optional<Cell> Find(const Side& side, std::string_view text) {
  for (const auto& [row, cells] : side.rows) {
    size_t col = cells.find(text);
    if (col != std::string::npos) return Cell{row, static_cast<int>(col)};
  }
  return std::nullopt;
}

}  // namespace testprinter
