/*
 * Checks how the font and booklet options survive a trip through quirette.cfg, and how A4.Dat is
 * found and read, using real files in the test's own directory. A test sets the values the fixture
 * holds or writes a file by hand, calls the real reader or writer, and compares the values, the
 * bytes or the exit report. Tests that run a table of cases through the reader put the held values
 * back to their defaults before each case, since the reader changes them in place. A fatal error
 * arrives as a thrown ProgramExit, so one test can go through many bad files.
 */
#include "settings/settings_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/exit.h"
#include "settings/settings.h"
#include "tests/program_test.h"

namespace {

// Holds one set of options and geometry that the short helpers hand to the functions under test,
// so a value set before a call is its input and the same member afterwards is its result.
class SettingsFilesTest : public ProgramTest {
 protected:
  // The base class sets up first. The empty sink then swallows the exit reports that the error
  // tests provoke; their text is still compared through LastExitMessage.
  void SetUp() override {
    ProgramTest::SetUp();
    SetExitMessageSink([](const std::string&) {});
  }

  // The files through the values the test holds.
  void ReadConfig() { ReadConfigFile(font, booklet); }
  void WriteConfig() { WriteConfigFile(font, booklet); }
  // The mask comes from font, so a test that wants another directory searched sets
  // font.SoftFontMask before this call.
  void ReadGeometry() { ReadGeometryFile(font.SoftFontMask.view(), geometry); }
  // The values as a run starts with them.
  void Reset() {
    font = {};
    booklet = {};
    geometry = {};
  }

  FontOptions font;
  BookletOptions booklet;
  PageGeometry geometry;

  // Runs body and returns the exit code it ended with, -1 when it returned.
  int ExitCodeOf(const std::function<void()>& body) {
    // The reader reports a bad value by leaving through ProgramExit, so nothing after the failing
    // call in body runs. The -1 keeps a plain return apart from an exit with code 0.
    try {
      body();
    } catch (const ProgramExit& e) {
      return e.code;
    }
    return -1;
  }
};

const char kDefaultConfig[] =
    "0\r\n0\r\n17\r\n10\r\n0\r\n0\r\n9.2\r\n70\r\nY\r\n\\\r\nC:\\FONTS\\*.??L\r\n";

// The booklet options follow the eleven lines of font options.
const char kDefaultBookletLines[] = "SYSTEM\r\nN\r\n0\r\n0.000\r\n";

TEST_F(SettingsFilesTest, DefaultsAreWrittenAsFifteenCrLfLines) {
  WriteConfig();
  EXPECT_EQ(ReadFile("quirette.cfg"), std::string(kDefaultConfig) + kDefaultBookletLines);
}

TEST_F(SettingsFilesTest, BookletOptionsReadBackAndElevenLinesReadAsBefore) {
  // Each value differs from its default, and 40 is the largest signature the reader takes. The
  // creep is written with three decimals, so 0.0125 goes out as 0.013 and comes back as 0.013.
  booklet = {PaperChoice::kA4, true, 40, 0.0125};
  WriteConfig();
  EXPECT_EQ(ReadFile("quirette.cfg"), std::string(kDefaultConfig) + "A4\r\nY\r\n40\r\n0.013\r\n");
  Reset();
  ReadConfig();
  EXPECT_EQ(booklet.Paper, PaperChoice::kA4);
  EXPECT_TRUE(booklet.Duplex);
  EXPECT_EQ(booklet.SignatureSheets, 40);
  EXPECT_DOUBLE_EQ(booklet.creep, 0.013);

  struct Case {
    const char* name;
    std::string after;  // what follows the eleventh line
    BookletOptions want;
  };
  // No field equals its default, so an option that was left alone can be told from one that was
  // reset.
  const BookletOptions kept{PaperChoice::kLetter, true, 3, 0.002};  // as the run had them
  // The reader stops at the first booklet line the file lacks: after "a4" alone, the duplex,
  // signature and creep values stay as they were. A blank line keeps its option but still counts
  // as that option's line. 0.02 is the upper limit itself and is accepted.
  const Case cases[] = {
      {"eleven lines", "", kept},
      {"the paper only, in lower case", "a4\r\n", {PaperChoice::kA4, true, 3, 0.002}},
      {"three, as before creep", "system\nn\n2\n", {PaperChoice::kSystem, false, 2, 0.002}},
      {"all four, LF ends", "system\nn\n2\n0.02\n", {PaperChoice::kSystem, false, 2, 0.02}},
      {"creep written short", "A4\nY\n2\n.005\n", {PaperChoice::kA4, true, 2, 0.005}},
      {"a comment after each value",
       "LETTER paper\r\nN no duplex\r\n0 one booklet\r\n0 no creep\r\n",
       {PaperChoice::kLetter, false, 0, 0}},
      {"blank lines leave their options", "\r\n \r\n\t\r\n", kept},
      {"Ctrl-Z ends the file",
       "A4\r\n\x1a"
       "N\r\n",
       {PaperChoice::kA4, true, 3, 0.002}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    // Must follow Reset, which would clear it again.
    booklet = kept;
    WriteFile("quirette.cfg", kDefaultConfig + c.after);
    ReadConfig();
    EXPECT_EQ(booklet.Paper, c.want.Paper);
    EXPECT_EQ(booklet.Duplex, c.want.Duplex);
    EXPECT_EQ(booklet.SignatureSheets, c.want.SignatureSheets);
    EXPECT_DOUBLE_EQ(booklet.creep, c.want.creep);
    // The mask is the line just before the booklet options, so this shows that it ends at its own
    // line end.
    EXPECT_EQ(font.SoftFontMask, "C:\\FONTS\\*.??L");
  }
}

TEST_F(SettingsFilesTest, WrittenOptionsReadBackWithLinesPerInchRounded) {
  // A reference to the fixture's font, so after Reset and ReadConfig it shows what was read, not
  // what was set here.
  FontOptions& f = font;
  f.Typeface = 5;
  f.Spacing = 1;
  f.Pitch = -12;
  // This and the weight below are the two ends of the 16-bit range.
  f.Height = 32767;
  f.Italics = 1;
  f.Weight = -32768;
  f.LinesPerInch = 9.25;
  f.MaxCharsPerLine = 80;
  // An empty text is written as an empty line. Text fields do not skip such a line as numbers do,
  // so the escape character after it still lands in its own field.
  f.Wrap = "";
  f.EscapeChar = "~";
  f.SoftFontMask = "  D:\\SOFT FONTS\\*.SFP";
  // A copy, because Reset clears the values f refers to.
  FontOptions written = f;
  WriteConfig();

  Reset();
  ReadConfig();
  EXPECT_EQ(f.Typeface, 5);
  EXPECT_EQ(f.Spacing, 1);
  EXPECT_EQ(f.Pitch, -12);
  EXPECT_EQ(f.Height, 32767);
  EXPECT_EQ(f.Italics, 1);
  EXPECT_EQ(f.Weight, -32768);
  EXPECT_DOUBLE_EQ(f.LinesPerInch, 9.3);
  EXPECT_EQ(f.MaxCharsPerLine, 80);
  EXPECT_EQ(f.Wrap, "");
  EXPECT_EQ(f.EscapeChar, "~");
  EXPECT_EQ(f.SoftFontMask, written.SoftFontMask.view());
  EXPECT_EQ(f.StartingPageNum, 1);  // not stored
}

TEST_F(SettingsFilesTest, LinesPerInchIsWrittenWithOneDecimal) {
  struct Case {
    double value;
    const char* line;
  };
  // 9.25 and -1.25 are exact in binary, so they are true ties and show rounding away from zero;
  // rounding to even would give 9.2 and -1.2. -0.04 must come out without a minus sign.
  for (Case c : {Case{5.5, "5.5"}, Case{12, "12.0"}, Case{9.25, "9.3"}, Case{6.04, "6.0"},
                 Case{-1.25, "-1.3"}, Case{-0.04, "0.0"}, Case{0, "0.0"}}) {
    font.LinesPerInch = c.value;
    WriteConfig();
    std::string file = ReadFile("quirette.cfg");
    std::size_t start = 0;
    // Six steps, each past one line end of two bytes, leave start at the seventh line, where the
    // lines per inch stand.
    for (int line = 1; line < 7; ++line) start = file.find("\r\n", start) + 2;
    EXPECT_EQ(file.substr(start, file.find("\r\n", start) - start), c.line) << c.value;
  }
}

TEST_F(SettingsFilesTest, ReadingFollowsTextFileRules) {
  struct Case {
    const char* name;
    std::string file;
    std::function<void(const FontOptions&)> check;
  };
  // The font lines differ from the booklet lines: values missing at the end of the file read as 0
  // or empty and replace the defaults, so a three-line file leaves height 0, not 10. In the Ctrl-Z
  // case the literal is split because the 3 after \x1a would otherwise be taken as another hex
  // digit.
  const Case cases[] = {
      {"a comment after a number", "3  Courier\r\n1 proportional\r\n",
       [](const FontOptions& f) {
         EXPECT_EQ(f.Typeface, 3);
         EXPECT_EQ(f.Spacing, 1);
       }},
      {"empty file", "",
       [](const FontOptions& f) {
         EXPECT_EQ(f.Typeface, 0);
         EXPECT_EQ(f.Pitch, 0);
         EXPECT_EQ(f.Height, 0);
         EXPECT_EQ(f.LinesPerInch, 0);
         EXPECT_EQ(f.MaxCharsPerLine, 0);
         EXPECT_EQ(f.Wrap, "");
         EXPECT_EQ(f.EscapeChar, "");
         EXPECT_EQ(f.SoftFontMask, "");
       }},
      {"three lines", "4\r\n1\r\n12\r\n",
       [](const FontOptions& f) {
         EXPECT_EQ(f.Typeface, 4);
         EXPECT_EQ(f.Pitch, 12);
         EXPECT_EQ(f.Height, 0);
         EXPECT_EQ(f.Weight, 0);
         EXPECT_EQ(f.LinesPerInch, 0);
         EXPECT_EQ(f.SoftFontMask, "");
       }},
      {"LF and lone CR line ends", "1\n2\r3\r\n4\n\r5\n6\n6.5\n75\nN\r|\rX:\\*.*",
       [](const FontOptions& f) {
         EXPECT_EQ(f.Typeface, 1);
         EXPECT_EQ(f.Spacing, 2);
         EXPECT_EQ(f.Pitch, 3);
         EXPECT_EQ(f.Height, 4);
         // "\n\r" is two line ends: the number skips the empty line.
         EXPECT_EQ(f.Italics, 5);
         EXPECT_EQ(f.Weight, 6);
         EXPECT_DOUBLE_EQ(f.LinesPerInch, 6.5);
         EXPECT_EQ(f.MaxCharsPerLine, 75);
         EXPECT_EQ(f.Wrap, "N");
         EXPECT_EQ(f.EscapeChar, "|");
         // The last line has no line end and is still read whole.
         EXPECT_EQ(f.SoftFontMask, "X:\\*.*");
       }},
      {"blank lines and tabs before a number", "\r\n \t\r\n\t7\r\n8\r\n",
       [](const FontOptions& f) {
         // Numbers skip blank lines, so the 7 on the third line is still the first value.
         EXPECT_EQ(f.Typeface, 7);
         EXPECT_EQ(f.Spacing, 8);
       }},
      {"Ctrl-Z ends the file",
       "1\r\n2\r\n\x1a"
       "3\r\n4\r\n",
       [](const FontOptions& f) {
         EXPECT_EQ(f.Spacing, 2);
         EXPECT_EQ(f.Pitch, 0);
         EXPECT_EQ(f.Height, 0);
       }},
      {"signs and exponents", "+2\r\n-0\r\n-7\r\n0010\r\n0\r\n0\r\n1.5E1\r\n70\r\n",
       [](const FontOptions& f) {
         EXPECT_EQ(f.Typeface, 2);
         EXPECT_EQ(f.Spacing, 0);
         EXPECT_EQ(f.Pitch, -7);
         // Leading zeros do not make a number octal: 0010 is ten.
         EXPECT_EQ(f.Height, 10);
         EXPECT_DOUBLE_EQ(f.LinesPerInch, 15);
       }},
      {"texts keep leading blanks, their first characters and tabs",
       "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n8\r\n70\r\n yes\r\n\t\r\n"
       "C:\\A VERY LONG DIRECTORY NAME\\FONTS\\*.??L\r\n",
       [](const FontOptions& f) {
         EXPECT_DOUBLE_EQ(f.LinesPerInch, 8);
         // Wrap holds one character, so " yes" is cut to its leading blank and the rest of the
         // line is passed over.
         EXPECT_EQ(f.Wrap, " ");
         EXPECT_EQ(f.EscapeChar, "\t");
         // The mask field holds 30 characters, and the path up to and including its second
         // directory's backslash is exactly 30; the rest is dropped.
         EXPECT_EQ(f.SoftFontMask, "C:\\A VERY LONG DIRECTORY NAME\\");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    WriteFile("quirette.cfg", c.file);
    ReadConfig();
    c.check(font);
  }
}

TEST_F(SettingsFilesTest, MissingConfigLeavesTheDefaults) {
  // Not the default 17, so the test would notice a reader that reset the fields when there is no
  // file.
  font.Pitch = 12;
  ReadConfig();
  EXPECT_EQ(font.Pitch, 12);
  EXPECT_EQ(font.SoftFontMask, "C:\\FONTS\\*.??L");
}

TEST_F(SettingsFilesTest, IllFormedNumberEndsWithErrorNaming106AndTheLine) {
  struct Case {
    std::string file;
    const char* place;
  };
  const std::string six = "0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n";
  // The limits are tried one step outside: 32768, -32769, 41 sheets and a creep of 0.021. A real
  // needs digits on both sides of its point, so ".5" fails as lines per inch, although ".005"
  // passes as a creep because ParseCreep puts a 0 in front.
  const Case cases[] = {
      {"abc\r\n", "quirette.cfg line 1"},
      {six + "9,2\r\n", "quirette.cfg line 7"},
      {"0\r\n0\r\n32768\r\n", "quirette.cfg line 3"},
      {"0\r\n-32769\r\n", "quirette.cfg line 2"},
      {"1e2\r\n", "quirette.cfg line 1"},  // no exponent for an integer
      {"1.0\r\n", "quirette.cfg line 1"},  // nor a fraction
      {"-\r\n", "quirette.cfg line 1"},
      {"\r\n\r\n\r\n$10\r\n", "quirette.cfg line 4"},  // counted where the token stands
      {"\f\r\n", "quirette.cfg line 1"},               // a control character is no number
      {six + "9.\r\n", "quirette.cfg line 7"},
      {six + ".5\r\n", "quirette.cfg line 7"},
      {six + "1e\r\n", "quirette.cfg line 7"},
      {six + "1e999\r\n", "quirette.cfg line 7"},  // out of range for a real
      {six + "9.2\r\n7O\r\n", "quirette.cfg line 8"},
      // A booklet option the program does not know.
      {kDefaultConfig + std::string("A3\r\n"), "quirette.cfg line 12"},
      {kDefaultConfig + std::string("A4\r\nyes\r\n"), "quirette.cfg line 13"},
      {kDefaultConfig + std::string("A4\r\nN\r\n41\r\n"), "quirette.cfg line 14"},
      {kDefaultConfig + std::string("A4\r\nN\r\n-1\r\n"), "quirette.cfg line 14"},
      {kDefaultConfig + std::string("A4\r\nN\r\ntwo\r\n"), "quirette.cfg line 14"},
      {kDefaultConfig + std::string("A4\r\nN\r\n2\r\n0.021\r\n"), "quirette.cfg line 15"},
      {kDefaultConfig + std::string("A4\r\nN\r\n2\r\n-0.001\r\n"), "quirette.cfg line 15"},
      {kDefaultConfig + std::string("A4\r\nN\r\n2\r\n1/64\r\n"), "quirette.cfg line 15"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Reset();
    WriteFile("quirette.cfg", c.file);
    EXPECT_EQ(ExitCodeOf([this] { ReadConfig(); }), 106);
    EXPECT_EQ(LastExitMessage(), std::string("Runtime error 106 at reading ") + c.place + ".");
  }
}

TEST_F(SettingsFilesTest, FailedWriteEndsWithTheErrorAndKeepsNothingHalfWritten) {
  // A directory under the file's name makes the write fail.
  std::filesystem::create_directory(dir_ / "quirette.cfg");
  int code = ExitCodeOf([this] { WriteConfig(); });
  // The exact code is left open; the report only has to quote the same one.
  EXPECT_GT(code, 0);
  EXPECT_EQ(LastExitMessage(),
            "Runtime error " + std::to_string(code) + " at writing quirette.cfg.");
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "quirette.cfg"));
  // Any other entry, such as a temporary file left by the failed write, fails the test.
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    EXPECT_TRUE(entry.path().filename() == "quirette.cfg" || entry.path().filename() == "drive_c")
        << entry.path();
}

TEST_F(SettingsFilesTest, GeometryLinesPairTheMarginsOfOnePage) {
  // The file gives both margins of the left page and then both of the right, while PageGeometry
  // declares the two left margins first. Four different numbers would expose a swap.
  WriteFile("A4.Dat", "3800 7344\r\n5 80\r\n90 165\r\n7.0\r\n");
  ReadGeometry();
  const PageGeometry& g = geometry;
  EXPECT_EQ(g.CenterLinePosition, 3800);
  EXPECT_EQ(g.CenterLineLength, 7344);
  EXPECT_EQ(g.LeftPageLeftMargin, 5);
  EXPECT_EQ(g.LeftPageRightMargin, 80);
  EXPECT_EQ(g.RightPageLeftMargin, 90);
  EXPECT_EQ(g.RightPageRightMargin, 165);
  EXPECT_DOUBLE_EQ(g.TextLengthInches, 7.0);
  // 7.0 inches at 9.2 lines per inch is 64.4, cut to 64 whole lines.
  EXPECT_EQ(LinesPerPage(geometry, FontOptions{}), 64);
}

TEST_F(SettingsFilesTest, GeometryIsLookedForBesideTheSoftFonts) {
  struct Case {
    const char* mask;
    std::filesystem::path file;  // where A4.Dat is put
    bool found;
  };
  // Drive C: stands for drive_c in the test's directory. What follows the last slash or backslash
  // of the mask is dropped, so a mask without either leaves the bare A4.Dat, which was already
  // tried.
  const Case cases[] = {
      {"C:\\FONTS\\*.??L", "drive_c/FONTS/A4.Dat", true},
      {"fonts/*.sfp", "fonts/A4.Dat", true},
      {"C:\\FONTS\\*.??L", "elsewhere/A4.Dat", false},
      {"*.??L", "drive_c/A4.Dat", false},  // no directory part: only A4.Dat again
      {"", "drive_c/FONTS/A4.Dat", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    Reset();
    // A file left by an earlier case would be found by a later one that expects none.
    std::filesystem::remove_all(dir_ / "drive_c");
    std::filesystem::remove_all(dir_ / "fonts");
    std::filesystem::remove_all(dir_ / "elsewhere");
    font.SoftFontMask = c.mask;
    WriteFile(c.file, "1 2\r\n3 4\r\n5 6\r\n3.0\r\n");
    ReadGeometry();
    // 1 and 6 are the first and last margins or positions in the file written above; 3800 and 171
    // are the defaults that stay when no file is found.
    EXPECT_EQ(geometry.CenterLinePosition, c.found ? 1 : 3800);
    EXPECT_EQ(geometry.RightPageRightMargin, c.found ? 6 : 171);
  }
}

TEST_F(SettingsFilesTest, GeometryInTheCurrentDirectoryComesFirst) {
  // Deliberately short: the values it lacks must not be filled in from the complete file beside
  // the fonts.
  WriteFile("A4.Dat", "10 20\r\n");
  WriteFile("drive_c/FONTS/A4.Dat", "1 2\r\n3 4\r\n5 6\r\n3.0\r\n");
  ReadGeometry();
  EXPECT_EQ(geometry.CenterLinePosition, 10);
  EXPECT_EQ(geometry.CenterLineLength, 20);
  // The file ended early: everything after its end reads as 0.
  EXPECT_EQ(geometry.LeftPageLeftMargin, 0);
  EXPECT_EQ(geometry.TextLengthInches, 0);
}

TEST_F(SettingsFilesTest, BadGeometryNumberNamesThePathItWasReadFrom) {
  WriteFile("drive_c/FONTS/A4.Dat", "3800 7344\r\n5 85\r\n91 171\r\n7,4\r\n");
  EXPECT_EQ(ExitCodeOf([this] { ReadGeometry(); }), 106);
  // The report names the path built from the mask, in its DOS form, not the place under drive_c
  // where the test put the file.
  EXPECT_EQ(LastExitMessage(), "Runtime error 106 at reading C:\\FONTS\\A4.Dat line 4.");
}

}  // namespace
