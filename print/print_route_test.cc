// What reaches the printer on a route drawn as PDF against a PCL route: a
// UTF-8 text in the UTF-8 symbol set there, a DOS text byte for byte the
// same on both.
#include <string>

#include "platform/keys.h"
#include "platform/program_state.h"
#include "tests/run_fixture.h"
#include "tests/utf8_fixture.h"

namespace {

class PrintRouteTest : public RunTest {
 protected:
  // The printer's bytes for a whole run on the text, with a title.
  std::string PrintedFor(bool pdf, const std::string& text) {
    // A fresh program for each run, as RunTest sets it up.
    ResetProgramState();
    SetExitMessageSink([](const std::string&) {});
    console::SetBackend(&keys);
    out.clear();
    CapturePrinter(&out)->Info().drawsPdf = pdf;
    LocalTime t{2026, 3, 5, 9, 5, 0};
    SetFixedTimeForTest(&t);
    WriteFile("BOOK.TXT", text);
    keys.PressExtended(ScanF2);
    keys.Press(KeyEnter);
    keys.Press(' ');
    EXPECT_EQ(Run({"BOOK.TXT", "/F", "Caf\xC3\xA9"}), 0);
    return out;
  }
};

TEST_F(PrintRouteTest, ADosTextPrintsTheSameOnEveryRoute) {
  const std::string dos = "caf\x82 \xC9\xCD\xBB \xE1\r\n\tsecond line\r\n";
  const std::string pcl = PrintedFor(false, dos);
  EXPECT_NE(pcl.find("caf\x82 \xC9\xCD\xBB \xE1"), std::string::npos);
  EXPECT_EQ(PrintedFor(true, dos), pcl);
}

TEST_F(PrintRouteTest, AUtf8TextGoesOutInTheUtf8SymbolSetOnlyWhereItIsDrawnAsPdf) {
  const std::string pdf = PrintedFor(true, Utf8ScriptsText());
  for (const Utf8ScriptLine& line : kUtf8Scripts)
    EXPECT_NE(pdf.find(line.printed + "\r\n"), std::string::npos) << line.printed;
  EXPECT_EQ(pdf.find("\x1b(10U"), std::string::npos);  // PC-8 nowhere, not even on the cover
  EXPECT_NE(pdf.find("\xE2\x95\x91 Caf\xC3\xA9 \xE2\x95\x91"), std::string::npos);  // ║ Café ║

  const std::string pcl = PrintedFor(false, Utf8ScriptsText());
  EXPECT_EQ(pcl.find("\x1b(18N"), std::string::npos);
  EXPECT_NE(pcl.find("\xBA Caf\x82 \xBA"), std::string::npos);
}

}  // namespace
