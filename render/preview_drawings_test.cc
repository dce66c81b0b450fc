#include "render/preview_drawings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <csignal>
#include <string>

#include "render/job_sides.h"
#include "render/pdf_frames.h"
#include "render/side_drawing_text.h"
#include "render/side_picture.h"
#include "tests/program_test.h"

namespace render {
namespace {

// Three sides: text on both halves of the first with the rule along the
// fold, bold and underlined words, a proportional face on the second, and
// a third in portrait.
const std::string kPcl =
    "\x1b"
    "E\x1b&l1O\x1b&a0C  indented\r\n\x1b(s3Bbold\x1b(s0B \x1b&dDunder\x1b&d@\r\n"
    "\x1b&a100Cright half\x1b*c10a2000b0P\f\r"
    "\x1b(s1p12v4148Tproportional sans\f\r"
    "\x1b&l0Oportrait\f";

class PreviewDrawingsTest : public ProgramTest {
 protected:
  // A program standing for the helper: it says answer, whatever it is asked.
  std::string FakeHelper(const std::string& answer) {
    WriteFile("answer", answer);
    WriteFile("fake-pdf", "#!/bin/sh\ncat answer\nexec cat >/dev/null\n");
    const std::string path = (dir_ / "fake-pdf").string();
    ::chmod(path.c_str(), 0755);
    return path;
  }
  static std::string Hello() { return frames::Frame(frames::kHello, QUIRETTE_BUILD_ID); }
};

// The helper's sides are the interpreter's, side for side, in any order.
TEST_F(PreviewDrawingsTest, TheHelpersSidesAreTheInterpretersOwn) {
  for (paper::Size paper : {paper::Size::kLetter, paper::Size::kA4}) {
    JobSides own(kPcl, paper);
    HelperSides helper(kPcl, paper);
    ASSERT_FALSE(helper.failed()) << helper.error();
    ASSERT_EQ(helper.Count(), 3);
    ASSERT_EQ(helper.Count(), own.Count());
    for (int i : {0, 1, 2, 0, 2, 1}) {
      SCOPED_TRACE("side " + std::to_string(i));
      const std::string want = SideDrawingText(own.Side(i));
      EXPECT_EQ(SideDrawingText(helper.Side(i)), want);
    }
    EXPECT_EQ(helper.TextEdge(true), own.TextEdge(true));
    EXPECT_EQ(helper.TextEdge(false), own.TextEdge(false));
    EXPECT_GT(helper.TextEdge(false), 0);
    // Beyond the sides: an empty one, as JobSides gives.
    EXPECT_EQ(helper.Side(3).width, 0);
    EXPECT_EQ(helper.Side(-1).width, 0);
  }
  HelperSides none("", paper::Size::kLetter);
  EXPECT_FALSE(none.failed()) << none.error();
  EXPECT_EQ(none.Count(), 0);
  EXPECT_EQ(none.TextEdge(true), -1);
}

// A picture by the helper is the one drawn here, as PNG and as pixels.
TEST_F(PreviewDrawingsTest, TheHelpersPictureIsThePictureDrawnHere) {
  JobSides own(kPcl, paper::Size::kLetter);
  const SideDrawing side = own.Side(0);
  FontLibrary fonts;
  const Picture want = DrawSidePicture(side, fonts, 400, 300);
  ASSERT_FALSE(want.Empty());

  std::string png, why;
  ASSERT_TRUE(HelperPicture(side, 400, 300, &png, nullptr, &why)) << why;
  const Picture fromPng = PictureFromPng(png);
  EXPECT_EQ(fromPng.width, want.width);
  EXPECT_EQ(fromPng.height, want.height);
  EXPECT_TRUE(fromPng.rgb == want.rgb);

  Picture pixels;
  ASSERT_TRUE(HelperPicture(side, 400, 300, nullptr, &pixels, &why)) << why;
  EXPECT_EQ(pixels.width, want.width);
  EXPECT_EQ(pixels.height, want.height);
  EXPECT_TRUE(pixels.rgb == want.rgb);

  // No room, or no side: an empty picture, not a failure.
  ASSERT_TRUE(HelperPicture(side, 0, 300, &png, nullptr, &why)) << why;
  EXPECT_TRUE(png.empty());
  ASSERT_TRUE(HelperPicture(SideDrawing{}, 400, 300, nullptr, &pixels, &why)) << why;
  EXPECT_TRUE(pixels.Empty());
}

// Whatever goes wrong with the helper, the preview gets no sides and no
// picture, and a reason.
TEST_F(PreviewDrawingsTest, AHelperThatCannotAnswerIsAFailureWithItsReason) {
  const std::string hello = Hello();
  struct Case {
    std::string answer;  // what the fake helper says; empty: no helper there at all
    std::string error;
  } cases[] = {
      {"", "the PDF helper is not run: "},
      {frames::Frame(frames::kHello, "3.9-x"), "comes from another build of quirette (3.9-x, not "},
      {"garbage!", "does not speak as quirette's PDF helper"},
      {hello + frames::Frame(frames::kRefused, "out of fonts"), "fake-pdf: out of fonts"},
      {hello + frames::Frame('Z', ""), "sent what quirette does not know"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const std::string program =
        c.answer.empty() ? (dir_ / "missing").string() : FakeHelper(c.answer);
    HelperSides sides(kPcl, paper::Size::kLetter, program);
    EXPECT_TRUE(sides.failed());
    EXPECT_NE(sides.error().find(c.error), std::string::npos) << sides.error();
    EXPECT_EQ(sides.Count(), 0);
    std::string png = "old", why;
    EXPECT_FALSE(HelperPicture(SideDrawing{}, 10, 10, &png, nullptr, &why, program));
    EXPECT_NE(why.find(c.error), std::string::npos) << why;
  }
}

TEST_F(PreviewDrawingsTest, AnAnswerThatIsNotWhatWasAskedForIsAFailure) {
  const std::string hello = Hello();
  struct Case {
    std::string answer;
    bool png;
    std::string error;
  } cases[] = {
      {hello + frames::Frame(frames::kPictured, "GIF89a"), true, "picture is no PNG"},
      {hello + frames::Frame(frames::kPictured, "2 1\nabcde"), false, "not as large as it says"},
      {hello + frames::Frame(frames::kPictured, "20 1\n"), false, "not as large as it says"},
      {hello + frames::Frame(frames::kPictured, "no size"), false, "not as large as it says"},
      {hello + frames::Frame(frames::kSide, "side 1 2\n"), true,
       "sent what quirette does not know"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::string png, why;
    Picture pixels;
    EXPECT_FALSE(HelperPicture(SideDrawing{}, 10, 10, c.png ? &png : nullptr, &pixels, &why,
                               FakeHelper(c.answer)));
    EXPECT_NE(why.find(c.error), std::string::npos) << why;
    EXPECT_TRUE(pixels.Empty());
  }
}

// The sides are asked of the helper one by one: a helper that stops, or
// answers nonsense, is a failure when it does, with no sides after it.
TEST_F(PreviewDrawingsTest, AHelperThatFailsWhileTheSidesAreLookedAtLeavesNone) {
  // As the program's terminal does from its start: a helper gone is an
  // error of the write, not the end of the process.
  auto* const sigpipe = std::signal(SIGPIPE, SIG_IGN);
  const std::string counted = Hello() + frames::Frame(frames::kSidesEnd, "2 -1 -1");
  struct Case {
    std::string answer;
    bool stays;  // the helper reads on after its answer
    std::string error;
  } cases[] = {
      {counted, false, "ended before its work was done"},
      {counted + frames::Frame(frames::kSide, "side 1"), true, "sent what quirette does not know"},
      {counted + frames::Frame(frames::kSidesEnd, "2 -1 -1"), true,
       "sent what quirette does not know"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const std::string program = FakeHelper(c.answer);
    if (!c.stays) WriteFile("fake-pdf", "#!/bin/sh\ncat answer\n");
    HelperSides sides(kPcl, paper::Size::kLetter, program);
    ASSERT_FALSE(sides.failed()) << sides.error();
    EXPECT_EQ(sides.Count(), 2);
    EXPECT_EQ(sides.Side(0).width, 0);
    EXPECT_TRUE(sides.failed());
    EXPECT_NE(sides.error().find(c.error), std::string::npos) << sides.error();
    EXPECT_EQ(sides.Count(), 0);
    EXPECT_EQ(sides.Side(1).width, 0);
  }
  // A count that is no count.
  for (const char* end : {"x y z", "2 -1", "-3 -1 -1", "1.5 -1 -1"}) {
    SCOPED_TRACE(end);
    HelperSides sides(kPcl, paper::Size::kLetter,
                      FakeHelper(Hello() + frames::Frame(frames::kSidesEnd, end)));
    EXPECT_TRUE(sides.failed());
    EXPECT_NE(sides.error().find("sent what quirette does not know"), std::string::npos)
        << sides.error();
    EXPECT_EQ(sides.Count(), 0);
  }
  std::signal(SIGPIPE, sigpipe);
}

}  // namespace
}  // namespace render
