/*
 * Tests PdfHelper against the real helper program and against shell scripts in its place: the
 * hello, a document drawn from start to end, and the failures. The last test runs the helper from
 * a shell, without PdfHelper.
 */
#include "render/pdf_helper.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "tests/program_test.h"

namespace render {
namespace {

class PdfHelperTest : public ProgramTest {
 protected:
  // A program standing for the helper: a shell script.
  std::string FakeHelper(const std::string& script) {
    WriteFile("fake-pdf", "#!/bin/sh\n" + script + "\n");
    const std::string path = (dir_ / "fake-pdf").string();
    ::chmod(path.c_str(), 0755);
    return path;
  }
};

TEST_F(PdfHelperTest, DrawsThroughTheHelperOfThisBuild) {
  PdfHelper pdf(paper::Size::kA4);
  ASSERT_FALSE(pdf.failed()) << pdf.error();
  std::string out;
  pdf.StartDocument([&](std::string_view b) { return out.append(b), true; }, {"T", "q", ""});
  pdf.Feed(
      "\x1b"
      "E\x1b&l1OHello\f\x1b*c5D\x1b)s3Wabc\x1b*c5F");
  // notes() syncs first, so the note is there while the document is still open.
  EXPECT_EQ(pdf.notes().size(), 1u);
  EXPECT_TRUE(pdf.EndDocument()) << pdf.error();
  EXPECT_EQ(pdf.pages(), 1);
  EXPECT_EQ(out.substr(0, 5), "%PDF-");
  EXPECT_NE(out.find("%%EOF"), std::string::npos);
}

TEST_F(PdfHelperTest, RefusesAHelperOfAnotherBuild) {
  // A whole hello frame: the kind, the length 5 in four octal bytes, least significant first, and
  // the build "3.9-x". The cat keeps the script alive, so that the failure comes from the build
  // and not from an early end.
  PdfHelper pdf(paper::Size::kLetter,
                FakeHelper("printf 'H\\005\\000\\000\\0003.9-x'; cat >/dev/null"));
  EXPECT_TRUE(pdf.failed());
  EXPECT_NE(pdf.error().find("comes from another build of quirette (3.9-x, not "),
            std::string::npos)
      << pdf.error();
  // Nothing more is asked of it, and nothing breaks.
  pdf.StartDocument([](std::string_view) { return true; }, {});
  pdf.Feed(
      "\x1b"
      "E");
  // StartDocument returned early on the failed helper, so no document was opened and this is false
  // without a frame sent.
  EXPECT_FALSE(pdf.EndDocument());
}

TEST_F(PdfHelperTest, AHelperThatEndsOrSpeaksNonsenseIsAFailureWithItsReason) {
  struct Case {
    std::string says, error;
  } cases[] = {
      {"exit 0", "ended before its work was done (exit status 0)"},
      {"printf 'garbage!'; cat >/dev/null", "does not speak as quirette's PDF helper"},
  };
  for (const Case& c : cases) {
    PdfHelper pdf(paper::Size::kLetter, FakeHelper(c.says));
    EXPECT_TRUE(pdf.failed());
    EXPECT_NE(pdf.error().find(c.error), std::string::npos) << pdf.error();
  }
}

TEST_F(PdfHelperTest, TheHelperItselfRefusesAnotherBuild) {
  // The helper compares builds before it reads any input, so an empty one is enough.
  std::string command = PdfHelperPath() + " --build 3.9-x --paper a4 </dev/null";
  std::string out;
  std::FILE* p = popen(command.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char block[512];
  std::size_t n;
  while ((n = std::fread(block, 1, sizeof block, p)) > 0) out.append(block, n);
  int status = pclose(p);
  // The exit status that goes with a refusal, which follows the hello on the output.
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_NE(out.find("X"), std::string::npos);
  EXPECT_NE(out.find("not 3.9-x"), std::string::npos) << out;
}

}  // namespace
}  // namespace render
