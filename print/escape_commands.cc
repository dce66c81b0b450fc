#include "print/escape_commands.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "platform/ascii.h"
#include "platform/program_state.h"
#include "print/line_reader.h"
#include "print/pcl.h"
#include "settings/settings.h"

namespace {

constexpr int kCR = 13, kLF = 10, kFormFeed = 12;

// The command letters that set one value of the font, each followed by a number.
struct FontLetter {
  char letter;
  int16_t PrinterFont::*field;
};
constexpr FontLetter kFontLetters[] = {
    {'T', &PrinterFont::typeface}, {'S', &PrinterFont::spacing}, {'P', &PrinterFont::pitch},
    {'H', &PrinterFont::height},   {'I', &PrinterFont::style},   {'W', &PrinterFont::weight},
};

bool IsCommandEnd(int c) { return c == ' ' || c == kCR || c == kLF; }

// A font number in decimal, cut to its first 3 characters.
template <std::size_t N>
void AppendNumber(Text<N>& text, int16_t value) {
  char digits[8];
  std::size_t length =
      static_cast<std::size_t>(std::to_chars(digits, digits + 8, value).ptr - digits);
  text.append(std::string_view(digits, std::min<std::size_t>(length, 3)));
}

// Built in place, without temporary strings: escape commands are many.
template <std::size_t N>
void AppendFontSequence(Text<N>& text, const PrinterFont& font) {
  text.append(pcl::kFontPrefix);
  AppendNumber(text, font.spacing);
  text.append('p');
  AppendNumber(text, font.pitch);
  text.append('h');
  AppendNumber(text, font.height);
  text.append('v');
  AppendNumber(text, font.style);
  text.append('s');
  AppendNumber(text, font.weight);
  text.append('b');
  AppendNumber(text, font.typeface);
  text.append('T');
}

std::string_view SymbolSet(const PrintRunState& run, const FontOptions& options) {
  if (run.utf8Output) return pcl::kSymbolSetUtf8;
  if (options.Typeface < 4) return pcl::kSymbolSetPc8;
  return run.utf8Text ? pcl::kSymbolSetWindowsLatin1 : pcl::kSymbolSetAscii;
}

// A selection is kept to 40 characters.
using Selection = Text<40>;

template <std::size_t N>
void AppendSequence(Text<255>& line, int& allowance, const Text<N>& sequence) {
  line.append(sequence.view());
  allowance += static_cast<int>(sequence.size());
}

// A text switches among a few fonts again and again: each selection is
// formatted once and then copied.
struct FormattedSelection {
  std::string_view symbolSet;
  PrinterFont font;
  Selection bytes;
  Text<Selection::kCapacity + pcl::kUnderlineOff.size()> reset;  // bytes, then underline off
};
struct SelectionMemo {
  FormattedSelection kept[8];
  unsigned next = 0;  // the entry the next new selection takes
  unsigned last = 0;  // the entry found last: resets find the same one again and again
};

static_assert(sizeof(PrinterFont) == 6 * sizeof(int16_t), "a font is its six numbers");
bool SameFont(const PrinterFont& a, const PrinterFont& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Inline, as are the two below, in the commands, which are many.
[[gnu::always_inline]] inline const FormattedSelection& FormattedFontSelection(
    const PrintRunState& run, const FontOptions& options, const PrinterFont& font) {
  // A reset puts a new memo in the same place: the reference stays good.
  static SelectionMemo& memo = ModuleState<SelectionMemo>();
  const std::string_view symbolSet = SymbolSet(run, options);
  const auto holds = [&](const FormattedSelection& m) {
    return !m.bytes.empty() && m.symbolSet.data() == symbolSet.data() && SameFont(m.font, font);
  };
  if (holds(memo.kept[memo.last])) return memo.kept[memo.last];
  for (unsigned i = 0; i < std::size(memo.kept); ++i)
    if (holds(memo.kept[i])) {
      memo.last = i;
      return memo.kept[i];
    }
  memo.last = memo.next++ % std::size(memo.kept);
  FormattedSelection& m = memo.kept[memo.last];
  m.symbolSet = symbolSet;
  m.font = font;
  m.bytes = symbolSet;
  AppendFontSequence(m.bytes, font);
  m.reset = m.bytes.view();
  m.reset.append(pcl::kUnderlineOff);
  return m;
}

// The symbol set for options.Typeface (and the job's text and route) and
// the selection of font.
[[gnu::always_inline]] inline void PutFontSelection(const PrintRunState& run,
                                                    const FontOptions& options, Text<255>& line,
                                                    int& allowance, const PrinterFont& font) {
  AppendSequence(line, allowance, FormattedFontSelection(run, options, font).bytes);
}

// The selection of the font of options and underline off.
[[gnu::always_inline]] inline void PutFontReset(PrintRunState& run, const FontOptions& options,
                                                Text<255>& line, int& allowance) {
  AppendSequence(line, allowance, FormattedFontSelection(run, options, options.Font()).reset);
  run.underlineOn = false;
}

}  // namespace

int HandleEscapeCommand(ByteFile& text, PrintRunState& run, FontOptions& options, Text<255>& line,
                        int& allowance) {
  PrinterFont font = options.Font();
  bool fontChanged = false, formFeed = false;
  Text<40> kept;  // bytes beyond the 40th are read and dropped
  std::string_view command;
  int c = -1;
  // Most commands lie whole in the buffer, within their 40 bytes: they are
  // found there in one look.
  std::size_t buffered;
  const uint8_t* const bytes = text.Buffered(&buffered);
  std::size_t n = 0;
  for (const std::size_t most = std::min<std::size_t>(buffered, kept.kCapacity); n < most; ++n)
    if (IsCommandEnd(bytes[n]) || bytes[n] == run.escapeByte) break;
  if (n < buffered && n < kept.kCapacity) {
    c = bytes[n];
    text.Skip(n + 1);
    if (c == run.escapeByte) return c;  // a doubled escape prints one
    command = std::string_view(reinterpret_cast<const char*>(bytes), n + 1);
  } else {
    for (;;) {
      c = text.ReadByte();
      if (c < 0) break;
      if (c == run.escapeByte) return c;
      kept.append(static_cast<char>(c));
      if (IsCommandEnd(c)) break;
    }
    command = kept.view();
  }

  for (std::size_t i = 0; i < command.size(); ++i) {
    char letter = command[i];
    if (IsCommandEnd(static_cast<uint8_t>(letter))) break;
    letter = UpperAscii(letter);
    switch (letter) {
      case 'U': {
        run.underlineOn = ReadCommandNumber(command, i) == 1;
        const std::string_view codes = run.underlineOn ? pcl::kUnderlineOn : pcl::kUnderlineOff;
        line.append(codes);
        allowance += static_cast<int>(codes.size());
        break;
      }
      case 'R':
        PutFontReset(run, options, line, allowance);
        break;
      case 'M':
        options.SetFont(font);
        break;
      case 'F':
        formFeed = true;
        break;
      case 'L':
        options.MaxCharsPerLine = ReadCommandNumber(command, i);
        break;
      default:
        for (const FontLetter& f : kFontLetters) {
          if (f.letter != letter) continue;
          font.*f.field = ReadCommandNumber(command, i);
          fontChanged = true;
        }
        break;
    }
  }

  if (c == ' ') c = text.ReadByte();  // -1 when the blank was the last byte
  if (fontChanged) PutFontSelection(run, options, line, allowance, font);
  if (formFeed) {
    // The form feed takes the place of this line end; its LF goes with it.
    // Any other byte it takes the place of goes whole, as one character.
    if (c == kCR)
      ConsumeLineFeedAfterCr(text);
    else
      DropRestOfCharacter(text, run, c);
    return kFormFeed;
  }
  return c;
}

int16_t ReadCommandNumber(std::string_view command, std::size_t& index) {
  uint16_t value = 0;
  while (index + 1 < command.size() && command[index + 1] >= '0' && command[index + 1] <= '9') {
    ++index;
    value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(command[index] - '0'));
  }
  return static_cast<int16_t>(value);
}

std::string FontSequence(const PrinterFont& font) {
  Text<255> text;
  AppendFontSequence(text, font);
  return text.str();
}
