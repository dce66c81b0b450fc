/*
 * Checks two derivations from the settings: on/off flags from option texts, and the number of
 * lines that fit a page. Each test runs a table of rows through one function, starting from
 * default options and setting only the fields under test.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/program_test.h"

namespace {

class SettingsTest : public ProgramTest {};

TEST_F(SettingsTest, JobFlagsCompareWholeTextsCaseSensitively) {
  struct Case {
    const char* text;
    bool stampOn, optionOn;  // stamps: on unless "N"; the others: on only for "Y"
  };
  for (const Case& c : std::vector<Case>{{"Y", true, true},
                                         {"N", false, false},
                                         {"y", true, false},
                                         {"n", true, false},
                                         {"", true, false}}) {
    SCOPED_TRACE(c.text);
    JobOptions job = DefaultSettings().job;
    job.FileNameStamp = job.DateStamp = c.text;
    // All three take the same text, so the 70 or 80 expected below holds for them together and
    // does not show which one sets the limit.
    job.NumberPages = job.SeriesII = job.HolePunchMargin = c.text;
    const DerivedFlags derived = DeriveJobFlags(job, BookletOptions{});
    EXPECT_EQ(derived.fileNameStampOn, c.stampOn);
    EXPECT_EQ(derived.dateStampOn, c.stampOn);
    EXPECT_EQ(derived.numberPagesOn, c.optionOn);
    EXPECT_EQ(derived.seriesIIOn, c.optionOn);
    EXPECT_EQ(derived.lineLengthLimit, c.optionOn ? 70 : 80);
  }
}

TEST_F(SettingsTest, LinesPerPageIsTheWholePartOfTheTextLength) {
  struct Case {
    double inches, perInch;
    int lines;
  };
  // 7.4 inches at 9.2 lines an inch make 68.08, so 68; -7.4 becomes -7; and 9.2e9 is held at
  // 32767, the top of a 16-bit integer.
  for (const Case& c : std::vector<Case>{{7.4, 9.2, 68},
                                         {7.4, 6, 44},
                                         {7.0, 9.2, 64},
                                         {7.4, 0, 0},
                                         {7.4, -1, -7},  // toward zero, not down
                                         {1e9, 9.2, 32767}}) {
    SCOPED_TRACE(c.perInch);
    PageGeometry geometry;
    geometry.TextLengthInches = c.inches;
    FontOptions font;
    font.LinesPerInch = c.perInch;
    EXPECT_EQ(LinesPerPage(geometry, font), c.lines);
  }
}

}  // namespace
