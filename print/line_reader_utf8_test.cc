// A UTF-8 text on a route drawn as PDF: its lines carry each character
// whole, and count columns by width, as the PCL routes count the closest
// forms they print.
#include <string>
#include <vector>

#include "print/line_reader.h"
#include "tests/print_fixture.h"
#include "tests/utf8_fixture.h"

namespace {

const std::string kEsc = "\x1b";
const std::string kZhong = "\xE4\xB8\xAD";  // 中, East Asian wide
const std::string kAcute = "\xCC\x81";      // U+0301, combining
const std::string kTilde = "\xCC\x83";      // U+0303, composes with no q
const std::string kEAcute = "\xC3\xA9";     // é
const std::string kAlpha = "\xCE\xB1";      // α

std::string Times(int n, const std::string& s) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

class Utf8LinesTest : public PrintTest {
 protected:
  // The text opened for a printer that draws PDF, or not.
  void UseTextFor(bool pdf, const std::string& text, int maxChars, const char* wrap = "Y") {
    CapturedPrinter()->Info().drawsPdf = pdf;
    job.font.MaxCharsPerLine = static_cast<int16_t>(maxChars);
    job.font.Wrap = wrap;
    UseText(text);
    ASSERT_EQ(job.run.utf8Output, pdf);
  }
};

TEST_F(Utf8LinesTest, WideCharactersTakeTwoColumns) {
  struct Case {
    const char* name;
    bool pdf;
    std::string text;
    int maxChars;
    const char* wrap;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"40 wide at 70 wrap after 35",
       true,
       Times(40, kZhong) + "\n",
       70,
       "Y",
       {Times(35, kZhong), std::string(kContinuationPrefix) + Times(5, kZhong)}},
      {"without wrap the rest is dropped",
       true,
       Times(40, kZhong) + "\nnext\n",
       70,
       "N",
       {Times(35, kZhong), "next"}},
      {"a wide one fills the column past the limit",
       true,
       Times(69, "a") + kZhong + "b\n",
       70,
       "N",
       {Times(69, "a") + kZhong}},
      {"a wide one does not pass it",
       true,
       Times(70, "a") + kZhong + "\n",
       70,
       "Y",
       {Times(70, "a"), std::string(kContinuationPrefix) + kZhong}},
      {"on a PCL route each prints as one ?",
       false,
       Times(40, kZhong) + "\n",
       70,
       "Y",
       {Times(40, "?")}},
      {"tabs stop by columns",
       true,
       kZhong + "\tX" + kAlpha + "\tY\n",
       70,
       "Y",
       {kZhong + "   X" + kAlpha + "   Y"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseTextFor(c.pdf, c.text, c.maxChars, c.wrap);
    EXPECT_EQ(AllLines(), c.lines);
  }
}

TEST_F(Utf8LinesTest, ACombiningMarkJoinsItsLetterOnEveryRoute) {
  struct Case {
    const char* name;
    bool pdf;
    std::string text;
    int maxChars;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"composed for the PDF", true, "Cafe" + kAcute + "\n", 70, {"Caf" + kEAcute}},
      {"composed into PC-8", false, "Cafe" + kAcute + "\n", 70, {"Caf\x82"}},
      {"kept with its letter at the limit",
       true,
       "Cafe" + kAcute + "s\n",
       3,
       {"Caf" + kEAcute, std::string(kContinuationPrefix) + "s", std::string(kContinuationPrefix)}},
      {"and in PC-8",
       false,
       "Cafe" + kAcute + "s\n",
       3,
       {"Caf\x82", std::string(kContinuationPrefix) + "s", std::string(kContinuationPrefix)}},
      {"a mark that composes with nothing takes no column",
       true,
       Times(4, "q" + kTilde) + "\n",
       2,
       {Times(3, "q" + kTilde), std::string(kContinuationPrefix) + "q" + kTilde,
        std::string(kContinuationPrefix)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    job.run.replacedChars = 0;
    UseTextFor(c.pdf, c.text, c.maxChars);
    EXPECT_EQ(AllLines(), c.lines);
    EXPECT_EQ(job.run.replacedChars, 0);
  }
}

TEST_F(Utf8LinesTest, ALineOfManyBytesWrapsWithoutLosingACharacter) {
  // 150 wide characters at line length 250: 450 bytes, more than a line holds.
  UseTextFor(true, Times(150, kZhong) + "\n", 250);
  std::string back;
  for (std::string line : AllLines()) {
    EXPECT_LE(line.size(), 255u);
    if (line.starts_with(kContinuationPrefix)) line.erase(0, kContinuationPrefix.size());
    back += line;
  }
  EXPECT_EQ(back, Times(150, kZhong));
}

TEST_F(Utf8LinesTest, FontCommandsSelectTheUtf8SymbolSet) {
  UseTextFor(true, kZhong + "\\P12 " + kZhong + "\n", 70);
  EXPECT_EQ(AllLines(), (std::vector<std::string>{kZhong + kEsc + "(18N" + kEsc +
                                                  "(s0p12h10v0s0b0T" + kZhong}));
}

TEST_F(Utf8LinesTest, ACodePage437TextIsReadAsEverOnARouteDrawnAsPdf) {
  const std::string dos = "caf\x82 \xC9\xCD\xBB \xE1";
  UseTextFor(false, dos + "\r\n", 70);  // a DOS text never goes out in UTF-8
  CapturedPrinter()->Info().drawsPdf = true;
  UseText(dos + "\r\n");
  EXPECT_FALSE(job.run.utf8Output);
  EXPECT_EQ(AllLines(), (std::vector<std::string>{dos}));
}

// A PCL printer's built-in fonts have no Greek, Cyrillic or CJK: the same
// text prints in PC-8, each character the set lacks in its closest form,
// and the replaced ones are counted for the note.
TEST_F(Utf8LinesTest, OnAPclRouteTheScriptsPrintInTheirClosestForms) {
  UseTextFor(false, Utf8ScriptsText(), 70);
  EXPECT_EQ(AllLines(), (std::vector<std::string>{"???????\xE0: \xE0\xE1?\xEB",
                                                  "??????? ?????: ????", "???????????",
                                                  "Sao Paulo, Oresund, Stra\xE1"
                                                  "e",
                                                  "5 EUR \"quoted\" 'single'", "Caf\x82 au lait"}));
  // 8 + 1 Greek (beta prints as sharp s), 16 Cyrillic, 11 CJK, ã and Ø,
  // the euro sign and four quotes.
  EXPECT_EQ(job.run.replacedChars, 43);
}

}  // namespace

namespace {

// 150 KB from start on of pieces picked at random, with runs of up to 119
// of one of two fillers between them.
std::string RandomText(std::string text, const std::vector<std::string>& pieces, unsigned seed,
                       const std::string& filler, const std::string& otherFiller) {
  while (text.size() < 150000) {
    seed = seed * 1103515245u + 12345u;
    unsigned pick = (seed >> 16) % (pieces.size() + 2);
    if (pick < pieces.size())
      text += pieces[pick];
    else
      text += Times(static_cast<int>((seed >> 8) % 120), pick % 2 ? filler : otherFiller);
  }
  return text + "\n";
}

// UTF-8 pieces of every kind the reader treats apart, at random, over more
// than one read-ahead block: marks that compose with the letter before them
// or with none, forms of more than one byte ("EUR"), wide characters, the
// byte-order mark, bytes that start no character, commands and line ends.
std::string MixedUtf8Text() {
  const std::vector<std::string> pieces = {
      "word ",         kEAcute,      "e" + kAcute, "A\xCC\x8A", kAcute,       kTilde,
      "\xE2\x82\xAC",  "\xE2\x80\x94", kZhong,     kAlpha,      "\xEF\xBB\xBF", "\xC3",
      "\xE2\x82",      "\x80",       "\t",         "\r\n",      "\n",         "\\P12 ",
      "\\R ",          "\\L30 ",     "\\L70 ",     "\\U1 ",     "\\\\",       "\xC3\xA9\\R ",
      // from U+0080 to U+02FF and U+2000 to U+2FFF, taken sixteen bytes at a
      // time: forms as long as the character or longer (TM), the first lead
      // past them (U+0300, a mark), and an arrow of two bytes ("<-") that
      // composes with the stroke after it
      "\xC2\xA0",      "\xC5\x92",   "\xC7\x84", "\xCB\x86", "\xCB\xBF", "\xCC\x80",
      "\xE2\x80\x9C",  "\xE2\x80\xA6", "\xE2\x84\xA2", "\xE2\x80\xB0", "\xE2\xBF\xBF",
      "\xE2\x80",      "\xE2\xC3\xA9", "\xE2\x86\x90", "\xCC\xB8"};
  // Read as UTF-8, whatever bytes follow the byte-order mark.
  return RandomText("\xEF\xBB\xBF", pieces, 4321, "x", kEAcute);
}

// Lines of a code-page text: plain runs of every length around the line's
// limit, each line end (LF, CR LF, a lone CR, a form feed), controls, NUL,
// Ctrl-Z inside the text, bytes past 127, commands.
std::string MixedCodePageText() {
  const std::vector<std::string> pieces = {"word ", "\t",     "\r\n",  "\n",  "\r",   "\f",
                                           "\x1A",  std::string(1, '\0'), "\x82\xE1", "\x07",
                                           "\\P12 ", "\\R ",  "\\\\"};
  return RandomText("", pieces, 1234, "x", "y");
}

// The reader takes runs of plain bytes, whole lines of them and whole
// characters from its buffer: wherever the buffer ends (inside characters
// too), the lines, the counts and the positions are the same.
TEST_F(Utf8LinesTest, LinesDoNotDependOnWhereTheBufferEnds) {
  struct Setting {
    bool utf8;
    bool pdf;
    int maxChars;
    const char* wrap;
    int escape;
    int typeface = 0;  // from 4 on the code page is 1252
  };
  for (Setting setting :
       {Setting{true, false, 70, "Y", '\\'}, Setting{true, false, 70, "N", '\\'},
        Setting{true, false, 300, "N", '\\'}, Setting{true, false, 3, "Y", '\\'},
        Setting{true, false, 70, "Y", '\\', 4},
        Setting{true, true, 70, "Y", '\\'}, Setting{true, true, 300, "N", '\\'},
        Setting{false, false, 70, "Y", '\\'}, Setting{false, false, 40, "N", '\\'},
        Setting{false, false, 300, "N", '\\'}, Setting{false, false, 70, "Y", '\n'},
        Setting{false, false, 70, "Y", '\r'}}) {
    SCOPED_TRACE(std::to_string(setting.utf8) + std::to_string(setting.pdf) +
                 std::to_string(setting.maxChars) + setting.wrap + std::to_string(setting.escape) +
                 "/" + std::to_string(setting.typeface));
    const std::string text = setting.utf8 ? MixedUtf8Text() : MixedCodePageText();
    // Whole buffers, short reads, and whole buffers read as the scan reads
    // them (only the ends count there).
    std::vector<std::string> results[3], ends[3];
    int replaced[3] = {};
    for (int way = 0; way < 3; ++way) {
      const bool shortReads = way == 1, forEnd = way == 2;
      ResetJobSettings();
      job.run = {};
      job.run.escapeByte = setting.escape;
      job.font.Typeface = static_cast<int16_t>(setting.typeface);
      UseTextFor(setting.pdf, text, setting.maxChars, setting.wrap);
      ASSERT_EQ(job.run.utf8Text, setting.utf8);
      Text<255> line;
      unsigned lineNumber = 0;
      while (!reader.AtEnd()) {
        if (shortReads) job.text.Seek(job.text.Position(), ++lineNumber % 7);
        const LineEnd end = forEnd ? reader.ReadForEnd(line) : reader.Read(line);
        ends[way].push_back(std::to_string(static_cast<int>(end)) + "@" +
                            std::to_string(job.text.Position()));
        if (!forEnd) results[way].push_back(line.str() + "|" + ends[way].back());
      }
      replaced[way] = job.run.replacedChars;
    }
    EXPECT_GT(results[0].size(), 1000u);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(ends[0], ends[2]);
    EXPECT_EQ(replaced[0], replaced[1]);
    EXPECT_EQ(replaced[0], replaced[2]);
  }
}

}  // namespace

namespace {

// Lines of Latin text around a limit of 70 in their bytes and in their
// forms, shorter than their characters ("--" for a dash in code page 437)
// and longer (" 3/4", " 1/3"), ended by LF, CR LF or a lone CR, with now and
// then a form feed, a control byte, a command or a character of another
// script in them.
std::string LatinLines(unsigned seed) {
  const std::vector<std::string> pieces = {
      "a",          "word ",        kEAcute,        "\xC3\x9F",     "\xE2\x80\x94",
      "\xE2\x82\xAC", "\xE2\x84\xA2", "\xE2\x80\xA6", "\xC7\x84",     "\xE2\x80\x9C",
      "\xC2\xA0",   "\xCB\x86",     "\xE2\x86\x90", "\xC2\xBE",     "\xE2\x85\x93"};
  const std::vector<std::string> rare = {"\f", "\x07", "\\R ", kAlpha, kAcute, "\xE2\x82", "\t"};
  const std::vector<std::string> ends = {"\n", "\r\n", "\r"};
  std::string text = "\xEF\xBB\xBF";
  while (text.size() < 150000) {
    seed = seed * 1103515245u + 12345u;
    const std::size_t bytes = 40 + (seed >> 16) % 70;
    std::string line;
    while (line.size() < bytes) {
      seed = seed * 1103515245u + 12345u;
      const unsigned pick = (seed >> 16) % 400;
      line += pick < 3 ? rare[(seed >> 8) % rare.size()] : pieces[pick % pieces.size()];
    }
    seed = seed * 1103515245u + 12345u;
    text += line + ends[(seed >> 16) % ends.size()];
  }
  return text;
}

// The scan reads a line only for where it ends, passing over a line of
// Latin text that fits without building it: it ends every line where Read
// ends it and counts the same replaced characters.
TEST_F(Utf8LinesTest, TheScanEndsEveryLineWhereReadEndsIt) {
  struct Setting {
    int maxChars;
    const char* wrap;
    int escape;
    int typeface;
  };
  const std::string text = LatinLines(99);
  for (Setting setting : {Setting{70, "Y", '\\', 0}, Setting{70, "N", '\\', 4},
                          Setting{62, "Y", '\\', 0}, Setting{300, "N", '\\', 0},
                          Setting{70, "Y", '\n', 0}, Setting{70, "Y", '\r', 0}}) {
    SCOPED_TRACE(std::to_string(setting.maxChars) + setting.wrap + std::to_string(setting.escape) +
                 "/" + std::to_string(setting.typeface));
    std::vector<std::string> ends[2];
    int replaced[2] = {};
    for (int forEnd = 0; forEnd < 2; ++forEnd) {
      ResetJobSettings();
      job.run = {};
      job.run.escapeByte = setting.escape;
      job.font.Typeface = static_cast<int16_t>(setting.typeface);
      UseTextFor(false, text, setting.maxChars, setting.wrap);
      ASSERT_TRUE(job.run.utf8Text);
      Text<255> line;
      while (!reader.AtEnd()) {
        const LineEnd end = forEnd ? reader.ReadForEnd(line) : reader.Read(line);
        ends[forEnd].push_back(std::to_string(static_cast<int>(end)) + "@" +
                               std::to_string(job.text.Position()));
      }
      replaced[forEnd] = job.run.replacedChars;
    }
    EXPECT_GT(ends[0].size(), 1500u);
    EXPECT_EQ(ends[0], ends[1]);
    EXPECT_EQ(replaced[0], replaced[1]);
  }
}

}  // namespace
