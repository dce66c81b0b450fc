/*
 * Feeds small hand-built texts and one large generated text to a LineReader and compares the lines
 * it returns, how each line ended, and the job state that escape commands leave behind. A test
 * first sets the font and run options, then hands over the bytes with UseText, and then reads,
 * either line by line through Read or in one go through AllLines. Options stay in the shared job
 * from one text to the next, so loops over cases reset them first. The later tests repeat the
 * exercise with UTF-8 and code page 437 bytes, and CenterText is checked on its own.
 */
#include "print/line_reader.h"

#include "platform/keys.h"
#include "tests/print_fixture.h"

namespace {

const std::string kEsc = "\x1b";
// The selection the escape commands build for the default font with pitch p.
std::string DefaultSelection(const std::string& pitch) {
  // With a two-digit pitch this is 22 bytes: 5 for the symbol set, 5 up to the p, 2 digits and 10
  // for the rest. The cases near the 255 limit count on that length: 233 + 22 fits exactly, 244 +
  // 22 does not.
  return kEsc + "(10U" + kEsc + "(s0p" + pitch + "h10v0s0b0T";
}

struct LineCase {
  const char* name;
  // A text holding a NUL must be built with an explicit length, or the string would stop there.
  // Literals are split after a hex escape when the next letter is a hex digit, since the escape
  // would swallow it.
  std::string text;
  // A line takes one character more than this before it wraps or is cut: a limit of 10 gives lines
  // of 11.
  int maxChars;
  // Y in either case turns wrapping on; N and the empty string both cut.
  const char* wrap;
  std::vector<std::string> lines;
};

class LineReaderTest : public PrintTest {};

TEST_F(LineReaderTest, BuildsLinesFromTheText) {
  // Tabs fill up to the next multiple of 5, so three letters get two blanks and five letters get
  // five. A tab is not split at the limit: with a limit of 8, eight letters and a tab give ten
  // columns. The continuation prefix counts towards the limit: its 7 characters plus LMNO make 11,
  // so that line wraps again and leaves a bare prefix before the CR. In the digits case 70000 -
  // 65536 = 4464, and the sequence carries the first three digits, 446. The reset codes are 22 + 4
  // = 26 bytes, so after 230 characters they miss by one.
  const std::vector<LineCase> cases = {
      {"tab at line start", "\tX\r", 70, "Y", {"     X"}},
      {"tab after 3", "abc\tX\r", 70, "Y", {"abc  X"}},
      {"tab after 5", "abcde\tX\r", 70, "Y", {"abcde     X"}},
      {"each line end once", "a\r\nb\rc\nd", 70, "Y", {"a", "b", "c", "d"}},
      {"empty lines", "a\r\n\r\n\n\rb", 70, "Y", {"a", "", "", "", "b"}},
      {"LF CR is two ends", "a\n\rb", 70, "Y", {"a", "", "b"}},
      {"control bytes vanish, NUL stays",
       std::string("a\x01\x1b"
                   "b\0c\x1f\r",
                   7),
       70,
       "Y",
       {std::string("ab\0c", 4)}},
      {"a ctrl-z inside the text is dropped",
       "ab\x1a"
       "cd\r\x1a\x1a"
       "e\x1a",
       70,
       "Y",
       {"abcd", "e"}},
      {"wrap", "ABCDEFGHIJKLM\r\n", 10, "Y", {"ABCDEFGHIJK", " ----> LM"}},
      {"wrap again", "ABCDEFGHIJKLMNO\r", 10, "y", {"ABCDEFGHIJK", " ----> LMNO", " ----> "}},
      {"wrap off, CR LF", "ABCDEFGHIJKLM\r\nNEXT\r\n", 10, "N", {"ABCDEFGHIJK", "NEXT"}},
      {"wrap off, lone LF", "ABCDEFGHIJKLM\nNEXT\n", 10, "N", {"ABCDEFGHIJK", "NEXT"}},
      {"wrap off, to the end", "ABCDEFGHIJKLM", 10, "", {"ABCDEFGHIJK"}},
      {"tab passes the limit", "abcdefgh\tX\r", 8, "N", {"abcdefgh  "}},
      {"doubled escape", "\\\\x\r", 70, "Y", {"\\x"}},
      {"pitch within the line", "a\\P12 text\r", 70, "Y", {"a" + DefaultSelection("12") + "text"}},
      {"sequences do not count",
       "\\P12 ABCDEFGHIJ\r",
       10,
       "Y",
       {DefaultSelection("12") + "ABCDEFGHIJ"}},
      {"underline",
       "\\U1 a\\U0 b\\U c\r",
       70,
       "Y",
       {kEsc + "&dDa" + kEsc + "&d@b" + kEsc + "&d@c"}},
      {"reset", "\\R x\r", 70, "Y", {DefaultSelection("17") + kEsc + "&d@x"}},
      {"lower case letters",
       "\\p9w3 x\r",
       70,
       "Y",
       {kEsc + "(10U" + kEsc + "(s0p9h10v0s3b0T" + "x"}},
      {"every font letter",
       "\\t5s1P9h12i1W3 x\r",
       70,
       "Y",
       {kEsc + "(10U" + kEsc + "(s1p9h12v1s3b5T" + "x"}},
      {"byte after the blank is plain", "\\P12 \\x\r", 70, "Y", {DefaultSelection("12") + "\\x"}},
      {"command ended by CR ends the line",
       "a\\P12\r\nb\r",
       70,
       "Y",
       {"a" + DefaultSelection("12"), "b"}},
      {"command ended by LF ends the line",
       "a\\P12\nb\r",
       70,
       "Y",
       {"a" + DefaultSelection("12"), "b"}},
      {"escape inside a command drops it", "\\P12\\x\r", 70, "Y", {"\\x"}},
      {"16-bit wrap of digits", "\\P70000 x\r", 70, "Y", {DefaultSelection("446") + "x"}},
      {"end of file inside a command", "ab\\P12", 70, "Y", {"ab" + DefaultSelection("12")}},
      {"end of file after the blank", "ab\\P12 ", 70, "Y", {"ab" + DefaultSelection("12")}},
      {"escape byte last", "ab\\", 70, "Y", {"ab"}},
      {"long command keeps 40", "\\" + std::string(45, 'x') + "P9 y\r", 70, "Y", {"y"}},
      // Printer codes go into a line of 255 characters only whole; codes that
      // do not fit begin the next line, with the text after them.
      {"selection past 255 begins the next line",
       "\\L255 " + std::string(244, 'x') + "\\P12 yy\r",
       70,
       "Y",
       {std::string(244, 'x'), DefaultSelection("12") + "yy"}},
      {"the same without wrap",
       "\\L255 " + std::string(244, 'x') + "\\P12 yy\r\nz\r",
       70,
       "N",
       {std::string(244, 'x'), DefaultSelection("12") + "yy", "z"}},
      {"selection that just fits",
       "\\L255 " + std::string(233, 'x') + "\\P12 \r",
       70,
       "Y",
       {std::string(233, 'x') + DefaultSelection("12")}},
      {"underline past 255",
       "\\L255 " + std::string(252, 'x') + "\\U1 z\r",
       70,
       "Y",
       {std::string(252, 'x'), kEsc + "&dDz"}},
      {"reset past 255",
       "\\L255 " + std::string(230, 'x') + "\\R y\r",
       70,
       "Y",
       {std::string(230, 'x'), DefaultSelection("17") + kEsc + "&d@y"}},
      {"lasting font moved whole",
       "\\L255 " + std::string(244, 'x') + "\\P12M y\\H8 z\r",
       70,
       "Y",
       {std::string(244, 'x'),
        DefaultSelection("12") + "y" + kEsc + "(10U" + kEsc + "(s0p12h8v0s0b0T" + "z"}},
      {"bytes past 255 under a longer limit are dropped",
       "\\L300 " + std::string(300, 'x') + "y\r\nz\r",
       70,
       "Y",
       {std::string(255, 'x'), "z"}},
      {"codes past 255 on a line of their own keep what fits",
       "\\RRRRRRRRRR y\r",
       70,
       "Y",
       {[] {
         std::string resets;
         // Ten resets of 26 bytes make 260. Codes that already start a line cannot be moved to a
         // fresh one, so the last 5 bytes are lost.
         for (int i = 0; i < 10; ++i) resets += DefaultSelection("17") + kEsc + "&d@";
         return resets.substr(0, 255);
       }()}},
      {"form feed command moved whole",
       "\\L255 " + std::string(244, 'x') + "\\P12F\r\nz\r",
       70,
       "Y",
       {std::string(244, 'x'), DefaultSelection("12"), "z"}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Commands such as L change job.font itself, so without this a case would inherit the limit of
    // the one before.
    ResetJobSettings();
    // Has to come before the escape byte is set and before UseText, which records in job.run
    // whether the text is UTF-8.
    job.run = {};
    job.run.escapeByte = '\\';
    job.font.MaxCharsPerLine = static_cast<int16_t>(c.maxChars);
    job.font.Wrap = c.wrap;
    UseText(c.text);
    EXPECT_EQ(AllLines(), c.lines);
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST_F(LineReaderTest, CrLfAcrossTheBufferBoundaryEndsOneLine) {
  // The CR is the last byte of the first 64 KiB block, its LF the first of
  // the next one.
  std::string text;
  // 16383 lines of 4 bytes fill 65532 bytes; the three letters of the next line take offsets 65532
  // to 65534, which puts its CR at 65535.
  for (int i = 0; i < 16383; ++i) text += "ab\r\n";
  text += "abc\r\nz\r\n";
  ASSERT_EQ(text[65535], '\r');
  UseText(text);
  std::vector<std::string> lines = AllLines();
  // The 16383 short lines plus abc and z. An LF taken as a line end of its own would add an empty
  // line.
  ASSERT_EQ(lines.size(), 16385u);
  EXPECT_EQ(lines[16383], "abc");
  EXPECT_EQ(lines[16384], "z");

  job.font.Wrap = "N";
  job.font.MaxCharsPerLine = 10;
  // The same boundary, reached while the rest of a cut line is being dropped, where the LF must be
  // consumed as well.
  UseText(std::string(65535, 'x') + "\r\nnext\r\n");
  EXPECT_EQ(AllLines(), (std::vector<std::string>{std::string(11, 'x'), "next"}));
}

TEST_F(LineReaderTest, FormFeedEndsTheLineAndThePage) {
  job.derived.linesPerPage = 68;
  // In the last F command the byte dropped after the blank is a CR, and its LF has to go with it,
  // or an empty line would come before f.
  UseText("a\fb\r\n\fc\\F\r\nd\\F xe\\F \r\nf\r");
  Text<255> line;
  std::vector<std::pair<std::string, bool>> got;
  while (!reader.AtEnd()) {
    const bool formFeed = reader.Read(line) == LineEnd::kFormFeed;
    got.push_back({line.str(), formFeed});
  }
  // F followed by a blank drops the byte after the blank; a CR LF ending the
  // command's line is taken whole.
  EXPECT_EQ(got, (std::vector<std::pair<std::string, bool>>{{"a", true},
                                                            {"b", false},
                                                            {"", true},
                                                            {"c", true},
                                                            {"d", true},
                                                            {"e", true},
                                                            {"f", false}}));
}

TEST_F(LineReaderTest, EscapeCommandsChangeTheLastingFontOnlyWithM) {
  // P12 alone affects its own line only, while the M in the second command stores pitch and height
  // in job.font. L needs no M to change the job's limit.
  UseText("\\P12 a\r\\P12H14M b\r\\L9 abcdefghijk\r\\T4 x\r");
  Text<255> line;
  reader.Read(line);
  EXPECT_EQ(job.font.Pitch, 17);
  reader.Read(line);
  EXPECT_EQ(job.font.Pitch, 12);
  EXPECT_EQ(job.font.Height, 14);
  reader.Read(line);  // the new length applies to this very line
  EXPECT_EQ(job.font.MaxCharsPerLine, 9);
  EXPECT_EQ(line.str(), "abcdefghij");
  // A limit of 9 lets ten letters through, so the k is still waiting and must be read before the
  // T4 line.
  reader.Read(line);  // continuation of the wrapped line
  reader.Read(line);  // typeface 4: the ASCII symbol set; the lasting font is kept
  EXPECT_EQ(line.str(), kEsc + "(10U" + kEsc + "(s0p12h14v0s0b4T" + "x");
  // The symbol set follows the lasting typeface, not the command's.
  UseText("\\T4M x\r\\P10 y\r");
  reader.Read(line);
  EXPECT_EQ(line.str(), kEsc + "(0U" + kEsc + "(s0p12h14v0s0b4T" + "x");
  reader.Read(line);
  EXPECT_EQ(line.str(), kEsc + "(0U" + kEsc + "(s0p10h14v0s0b4T" + "y");
}

TEST_F(LineReaderTest, UnderlineStateFollowsTheCommands) {
  UseText("\\U1 a\\R b\r");
  Text<255> line;
  reader.Read(line);
  EXPECT_FALSE(job.run.underlineOn);
  // No reset stands in this text, so underlining stays on past the end of the line.
  UseText("\\U1 a\r");
  reader.Read(line);
  EXPECT_TRUE(job.run.underlineOn);
}

TEST_F(LineReaderTest, NoEscapeCharacterMeansPlainText) {
  // Bytes of the text are 0 to 255, so -1 matches none of them and the backslash prints like other
  // characters.
  job.run.escapeByte = -1;
  UseText("a\\P12 b\r");
  EXPECT_EQ(AllLines(), std::vector<std::string>{"a\\P12 b"});
}

TEST_F(LineReaderTest, SaysHowEachLineEnded) {
  job.font.MaxCharsPerLine = 10;
  // The second source line gives two results: eleven letters that wrap, then the prefix with lm,
  // ended by the LF. The form feed right after it ends an empty line.
  UseText("ab\r\nabcdefghijklm\n\fxy");
  std::vector<LineEnd> ends;
  Text<255> line;
  while (!reader.AtEnd()) ends.push_back(reader.Read(line));
  EXPECT_EQ(ends, (std::vector<LineEnd>{LineEnd::kBreak, LineEnd::kWrapped, LineEnd::kBreak,
                                         LineEnd::kFormFeed, LineEnd::kTextEnd}));
  job.font.Wrap = "N";
  UseText("abcdefghijklm\nz");
  EXPECT_EQ(reader.Read(line), LineEnd::kCut);
  EXPECT_EQ(line.str(), "abcdefghijk");
  // The cut has already consumed the dropped lm and the LF, so this read starts at z.
  EXPECT_EQ(reader.Read(line), LineEnd::kTextEnd);
  EXPECT_EQ(line.str(), "z");
}

TEST_F(LineReaderTest, LeavesTheKeyboardToWhoeverReadsTheLines) {
  UseText("abcdef\r\n");
  // The key is pressed before the read: the line must still come back complete and the key must
  // still be waiting.
  keys.Press(KeyEsc);
  Text<255> line;
  reader.Read(line);
  EXPECT_EQ(line.str(), "abcdef");
  EXPECT_TRUE(keys.KeysLeft());
}

// Every kind of byte the reader treats apart, at random, over more than one
// read-ahead block, with lines short, long and longer than a line holds.
std::string MixedText() {
  const std::vector<std::string> pieces = {
      "word ",    "\t",     "\r\n",     "\r",      "\n",    "\f",    "\\P12 ",
      "\\R ",     "\\L30 ", "\\L70 ",   "\\\\",    "\\U1 ", "\\U0 ", std::string(1, '\0'),
      "\x7f\xc8", "\x1a",   "\x01\x1f", "\\T4M x", "\\F "};
  std::string text;
  // A fixed seed gives the same text on every run, and unsigned overflow simply wraps around.
  unsigned seed = 12345;
  // More than twice 65536, so the text crosses two block boundaries.
  while (text.size() < 170000) {
    seed = seed * 1103515245u + 12345u;
    // The high bits are used because the low bits of such a generator repeat after short periods.
    // The three picks beyond the list produce runs of one letter, 0 to 299 long, some of them
    // longer than a line can hold.
    unsigned pick = (seed >> 16) % (pieces.size() + 3);
    if (pick < pieces.size()) {
      text += pieces[pick];
    } else {
      text += std::string((seed >> 8) % 300, static_cast<char>('a' + pick % 26));
    }
  }
  return text;
}

// The reader takes runs of bytes and whole characters from its buffer at a
// time: wherever the buffer ends, the lines are those of a byte by byte read.
TEST_F(LineReaderTest, LinesDoNotDependOnWhereTheBufferEnds) {
  const std::string text = MixedText();
  struct Setting {
    int maxChars;
    const char* wrap;
    int escape;
  };
  for (Setting setting : {Setting{70, "Y", '\\'}, Setting{70, "N", '\\'}, Setting{10, "Y", '\\'},
                          Setting{300, "N", '\\'}, Setting{0, "Y", '\\'}, Setting{70, "Y", -1},
                          Setting{70, "Y", 0xC8}}) {
    SCOPED_TRACE(std::to_string(setting.maxChars) + setting.wrap + std::to_string(setting.escape));
    std::vector<std::string> results[2];
    for (int shortReads = 0; shortReads < 2; ++shortReads) {
      ResetJobSettings();
      job.run = {};
      job.run.escapeByte = setting.escape;
      job.font.MaxCharsPerLine = static_cast<int16_t>(setting.maxChars);
      job.font.Wrap = setting.wrap;
      UseText(text);
      Text<255> line;
      unsigned lineNumber = 0;
      while (!reader.AtEnd()) {
        // A read of a few bytes ends the buffer somewhere inside the line.
        if (shortReads) job.text.Seek(job.text.Position(), ++lineNumber % 13);
        const LineEnd end = reader.Read(line);
        // Position, pending continuation, underline and limit are recorded with the text, so a
        // difference shows up at the line that caused it, even when the printed characters agree.
        results[shortReads].push_back(
            line.str() + "|" + std::to_string(static_cast<int>(end)) +
            (job.run.continuationPending ? "C" : "") + (job.run.underlineOn ? "U" : "") + "@" +
            std::to_string(job.text.Position()) + "/" +
            std::to_string(job.font.MaxCharsPerLine));
      }
    }
    // Guards against two equal but nearly empty results.
    EXPECT_GT(results[0].size(), 1000u);
    EXPECT_EQ(results[0], results[1]);
  }
}

TEST(CenterTextTest, CentresInTheWidth) {
  // (80 - 35) / 2 rounds down to 22.
  EXPECT_EQ(CenterText(std::string(35, 'n'), 80), std::string(22, ' ') + std::string(35, 'n'));
  EXPECT_EQ(CenterText("ab", 80), std::string(39, ' ') + "ab");
  EXPECT_EQ(CenterText(std::string(90, 'w'), 80), std::string(80, 'w'));
  // Blanks go in front only; nothing is padded up to the full width.
  EXPECT_EQ(CenterText("", 80), std::string(40, ' '));
}

}  // namespace

#include "tests/utf8_fixture.h"

namespace {

// The fixture's lines as the printer receives them: under typeface 0 in PC-8
// (code page 437), under typeface 5 in Windows Latin 1 (code page 1252).
TEST_F(LineReaderTest, AUtf8TextPrintsInTheSymbolSetOfItsTypeface) {
  struct Case {
    int typeface;
    std::vector<std::string> lines;
    // Counts characters of the source, not bytes put out: the euro sign printed as EUR counts
    // once.
    int replaced;
  };
  const Case cases[] = {
      {0,
       {"Caf\x82 cr\x8Ame, na\x8Bve",
        "Gr\x81\xE1"
        "e aus Z\x81rich",
        "\xA8Se\xA4or? \xADMa\xA4"
        "ana!",
        "\"quoted\" 'single' -- dash - 5 EUR", "\xDA\xC4\xBF \xB3x\xB3 \xC0\xC4\xD9",
        "\xE0 \xEA ?"},
       8},  // four quotes, two dashes, the euro sign, the CJK character
      {5,
       {"Caf\xE9 cr\xE8me, na\xEFve",
        "Gr\xFC\xDF"
        "e aus Z\xFCrich",
        "\xBFSe\xF1or? \xA1Ma\xF1"
        "ana!",
        "\x93quoted\x94 \x91single\x92 \x97 dash \x96 5 \x80", "+-+ |x| +-+", "? ? ?"},
       11},  // eight box-drawing characters, alpha, Omega, the CJK character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeface);
    // The byte order mark must change neither the lines nor the count.
    for (const std::string& mark : {std::string(), kUtf8Bom}) {
      ResetJobSettings();
      // Also clears the count of replaced characters, which would otherwise carry over from the
      // previous pass.
      job.run = {};
      job.font.Typeface = static_cast<int16_t>(c.typeface);
      UseText(mark + kUtf8Text);
      EXPECT_TRUE(job.run.utf8Text);
      EXPECT_EQ(AllLines(), c.lines);
      EXPECT_EQ(job.run.replacedChars, c.replaced);
    }
  }
}

TEST_F(LineReaderTest, AccentedLinesWrapAtTheColumnOfAnAsciiLine) {
  job.font.MaxCharsPerLine = 10;
  // The limit counts characters, not bytes: eleven of these two-byte letters fill the first line,
  // where counting bytes would break it after about half as many.
  UseText(
      "\xC3\xA9\xC3\xA8\xC3\xAA\xC3\xAB\xC3\xA0\xC3\xA2\xC3\xA4\xC3\xB4\xC3\xB6\xC3\xBC"
      "\xC3\xA7\xC3\xA9\xC3\xA8\r\n");  // 13 accented letters
  EXPECT_EQ(AllLines(), (std::vector<std::string>{"\x82\x8A\x88\x89\x85\x83\x84\x93\x94\x81\x87",
                                                  " ----> \x82\x8A"}));
}

TEST_F(LineReaderTest, ACodePage437TextKeepsItsHighBytes) {
  // The last two bytes would be a valid UTF-8 letter by themselves, but the lone high bytes before
  // them make the text as a whole invalid, so they stay two characters.
  std::string dos = "caf\x82 \xC9\xCD\xBB \xE1 \xC3\xA9";  // not UTF-8 as a whole
  dos += "\r\n";
  for (int typeface : {0, 5}) {
    job.font.Typeface = static_cast<int16_t>(typeface);
    UseText(dos);
    EXPECT_FALSE(job.run.utf8Text);
    EXPECT_EQ(AllLines(), (std::vector<std::string>{dos.substr(0, dos.size() - 2)}));
    EXPECT_EQ(job.run.replacedChars, 0);
  }
}

TEST_F(LineReaderTest, EscapeCommandsWorkBetweenUtf8Characters) {
  job.font.Typeface = 5;
  UseText("\xC3\xA9\\P12 \xC3\xA8\\\\\xE2\x82\xAC\r");
  EXPECT_EQ(AllLines(), (std::vector<std::string>{"\xE9" + kEsc + "(19U" + kEsc +
                                                  "(s0p12h10v0s0b5T" + "\xE8\\\x80"}));
  // F drops the whole character after its blank, however many bytes it takes.
  for (const std::string dropped : {"\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80"}) {
    SCOPED_TRACE(testing::PrintToString(dropped));
    UseText("a\\F " + dropped + "b\r\xC3\xA9");
    EXPECT_EQ(AllLines(), (std::vector<std::string>{"a", "b", "\xE9"}));
  }
  // A dropped character does not count as replaced, not even the four-byte one, which Windows
  // Latin 1 cannot represent.
  EXPECT_EQ(job.run.replacedChars, 0);
}

}  // namespace
