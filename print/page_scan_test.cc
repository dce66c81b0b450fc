#include "print/page_scan.h"

#include <chrono>
#include <filesystem>

#include "platform/file_calls.h"
#include "platform/keys.h"
#include "print/page_render.h"
#include "print/text_file.h"
#include "tests/print_fixture.h"

namespace {

class PageScanTest : public PrintTest {
 protected:
  // As UseText, for a text saved a while ago: only a text written just now
  // is read whole when it opens.
  void UseOldText(std::string_view bytes) {
    UseText(bytes);
    CloseTextFile(job.text);
    std::filesystem::last_write_time(
        path_, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    ASSERT_TRUE(OpenTextFile(job, path_));
  }
};

// Counts the bytes read from files.
class CountingReads : public FileCalls {
 public:
  CountingReads() { UseFileCalls(this); }
  ~CountingReads() override { UseFileCalls(nullptr); }
  ssize_t Read(int fd, void* data, std::size_t size, off_t offset) override {
    const ssize_t n = FileCalls::Read(fd, data, size, offset);
    if (n > 0) bytes += n;
    return n;
  }
  int64_t bytes = 0;
};

std::string Lines(int count, std::string_view end = "\r\n") {
  std::string text;
  for (int i = 0; i < count; ++i) text += "line" + std::string(end);
  return text;
}

TEST_F(PageScanTest, EmptyFileIsOnePageOnOneSheet) {
  UseText("");
  ScanPageStarts(job, nullptr);
  EXPECT_EQ(job.run.pageCounter, 4);
  EXPECT_EQ(job.run.sheetCount, 1);
  EXPECT_EQ(job.run.pageStart[1], 0);
  EXPECT_EQ(job.run.pageStart[2], 0);
}

TEST_F(PageScanTest, SixtySixLinesFillOnePageWhateverTheLineEnd) {
  for (std::string_view end : {"\r\n", "\r", "\n"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    ResetJobSettings();
    job.run = {};
    UseText(Lines(66, end));
    ScanPageStarts(job, nullptr);
    EXPECT_EQ(job.run.pageStart[2], 0) << "a second page was begun";
    EXPECT_EQ(job.run.pageCounter, 4);

    ResetJobSettings();
    job.run = {};
    UseText(Lines(67, end));
    ScanPageStarts(job, nullptr);
    EXPECT_EQ(job.run.pageStart[2], 66 * static_cast<int>(4 + end.size()));
    EXPECT_EQ(job.run.pageStart[3], 0);
  }
}

TEST_F(PageScanTest, FormFeedStartsTheNextPageAfterIt) {
  UseText("a\r\nb\fc\r\nd\r\n");
  ScanPageStarts(job, nullptr);
  EXPECT_EQ(job.run.pageStart[2], 5);
  EXPECT_EQ(job.run.pageStart[3], 0);
}

TEST_F(PageScanTest, SheetTableFollowsTheBookletOrder) {
  using Sheets = std::vector<std::array<int, 4>>;  // frontRight, frontLeft, backRight, backLeft
  const std::vector<std::pair<int, Sheets>> cases = {
      {1, {{1, 4, 3, 2}}},
      {4, {{1, 4, 3, 2}}},
      {5, {{1, 8, 7, 2}, {3, 6, 5, 4}}},
      {6, {{1, 8, 7, 2}, {3, 6, 5, 4}}},
      {10, {{1, 12, 11, 2}, {3, 10, 9, 4}, {5, 8, 7, 6}}},
  };
  for (const auto& [pages, sheets] : cases) {
    SCOPED_TRACE(pages);
    ResetJobSettings();
    job.run = {};
    std::string text = "p1";
    for (int p = 2; p <= pages; ++p) text += "\fp" + std::to_string(p);
    UseText(text);
    ScanPageStarts(job, nullptr);
    ASSERT_EQ(job.run.sheetCount, static_cast<int>(sheets.size()));
    EXPECT_EQ(job.run.pageCounter, 4 * job.run.sheetCount);
    for (int s = 1; s <= job.run.sheetCount; ++s) {
      const SheetPages& got = job.run.sheetPages[s];
      EXPECT_EQ((std::array<int, 4>{got.frontRight, got.frontLeft, got.backRight, got.backLeft}),
                sheets[s - 1]);
    }
    if (pages > 1) {
      EXPECT_NE(job.run.pageStart[pages], 0);
    }
    EXPECT_EQ(job.run.pageStart[pages + 1], 0);
  }
}

TEST_F(PageScanTest, ProgressShowsThePageAboutToBeReadInOnePlace) {
  UseText("a\fb\fc");
  console::Write("x");
  ScanPageStarts(job, nullptr);
  EXPECT_EQ(console::screen().RowText(1).substr(0, 20), "xChecking Page:   3 ");
  EXPECT_EQ(job.run.statusColumn, 17);
}

TEST_F(PageScanTest, RecordsTheFontAndContinuationEachPageBeginsWith) {
  job.derived.linesPerPage = 4;  // two lines a page
  job.font.MaxCharsPerLine = 10;
  UseText("\\P12MU1 one\r\ntwo\r\n\\P9 ABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n");
  ScanPageStarts(job, nullptr);
  EXPECT_EQ(job.run.pageFont[1].pitch, 17);
  EXPECT_EQ(job.run.pageFont[1].underline, 0);
  EXPECT_EQ(job.run.pageFont[2].pitch, 12);
  EXPECT_EQ(job.run.pageFont[2].underline, 1);
  EXPECT_FALSE(job.run.pageFont[2].continuation);
  // Page 2 ends inside the wrapped line; page 3 begins with its rest.
  EXPECT_TRUE(job.run.pageFont[3].continuation);
  EXPECT_EQ(job.run.pageFont[3].pitch, 12);  // P9 lasted one command only
  EXPECT_EQ(job.run.pageFont[3].maxCharsPerLine, 10);
}

TEST_F(PageScanTest, LineLengthsBeyondAByteAreKeptAsTheLongestLine) {
  UseText("\\L300 a\f\\L40000 b\fc");  // 40000 wraps to a negative number
  ScanPageStarts(job, nullptr);
  EXPECT_EQ(job.run.pageFont[2].maxCharsPerLine, 255);
  EXPECT_EQ(job.run.pageFont[3].maxCharsPerLine, 0);
}

TEST_F(PageScanTest, ScanBreaksLinesAsThePrintedPageWill) {
  // Settings a byte of the page record cannot hold: a line length below 0
  // and a typeface whose symbol set changes with its low byte. Each page is
  // printed from its record, so the scan must go on from it too.
  job.derived.linesPerPage = 5;  // three lines a page
  job.font.MaxCharsPerLine = -1;
  job.font.Typeface = -1;
  UseText(
      "\\P9 \x01\x02"
      "ab\tc\r\n\\L300M \\P9 \tdef\r\nline\r\n\\L-2 x\r\ny\r\nz\r\nlast\r\n");
  ScanPageStarts(job, nullptr);
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE(page);
    job.text.Seek(job.run.pageStart[page]);
    RenderPage(job, page, false, reader, nullptr);
    EXPECT_EQ(job.text.Position(), job.run.pageStart[page + 1]);
  }
}

// A Ctrl-Z ends the text only as its last byte: one inside it is dropped
// like any control byte, and every line after it is counted and printed.
TEST_F(PageScanTest, OnlyACtrlZThatEndsTheFileEndsTheText) {
  job.derived.linesPerPage = 4;  // two lines a page
  UseText("one\r\ntwo\x1a\r\nthree\r\nfour\r\n\x1a");
  ScanPageStarts(job, nullptr);
  EXPECT_EQ(job.run.pageStart[2], 11);
  EXPECT_EQ(job.run.pageStart[3], 0);  // the closing Ctrl-Z begins no page
  job.text.Seek(job.run.pageStart[2]);
  out.clear();
  RenderPage(job, 2, true, reader, nullptr);
  EXPECT_NE(out.find("three\r\nfour\r\n"), std::string::npos);

  // The closing Ctrl-Z, as the editor saves it, begins no page of its own.
  ResetJobSettings();
  job.run = {};
  UseText(Lines(264) + "\x1a");
  ScanPageStarts(job, nullptr);
  EXPECT_EQ(job.run.pageCounter, 4);
  EXPECT_EQ(job.run.sheetCount, 1);
}

TEST_F(PageScanTest, TextsTooLongForTheTablesStopTheScan) {
  job.derived.linesPerPage = 3;  // one line a page
  UseText(Lines(kMaxTextPages));
  ScanPageStarts(job, nullptr);
  EXPECT_FALSE(job.run.tooManyPages);
  EXPECT_EQ(job.run.pageCounter, 600);

  ResetJobSettings();
  job.run = {};
  job.derived.linesPerPage = 3;
  UseText(Lines(700));
  ScanPageStarts(job, nullptr);
  EXPECT_TRUE(job.run.tooManyPages);
  EXPECT_EQ(job.run.pageCounter, 600);
  EXPECT_EQ(job.run.sheetCount, 150);
  EXPECT_EQ(job.run.pageStart[kMaxTextPages], (kMaxTextPages - 1) * 6);
  EXPECT_EQ(job.run.pageStart[600], 0);
}

// The encoding of a text longer than the block read when it opens is
// decided from all its bytes once the scan has read them: its pages are
// those of the text decided whole before the scan, whatever comes late.
TEST_F(PageScanTest, ALateCharacterDecidesTheEncodingAsTheWholeTextDoes) {
  const std::string ascii = Lines(20000);  // past the first block
  const std::string accented = "caf\xC3\xA9 na\xC3\xAFve \xE2\x80\x94 \xE2\x82\xAC" "5\r\n";
  std::string wide;  // 70 columns in UTF-8, 140 bytes read byte by byte
  for (int i = 0; i < 70; ++i) wide += "\xC3\xA9";
  wide += "\r\n";
  struct Case {
    const char* name;
    std::string text;
    bool utf8;
  } cases[] = {
      {"ASCII, then UTF-8", ascii + wide + wide + Lines(70), true},
      {"UTF-8, then a byte of no character", Lines(3) + wide + ascii + wide + "\xFF\r\n", false},
      {"UTF-8 throughout", wide + ascii + wide + accented, true},
      {"a byte-order mark, then a byte of no character", "\xEF\xBB\xBF" + ascii + wide + "\xFF",
       true},
      {"ASCII throughout", ascii + Lines(10), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    struct Scan {
      int pages;
      std::array<int32_t, kMaxPages + 1> starts;
      int32_t replaced;
      bool utf8;
    };
    auto scan = [&](bool old) {
      ResetJobSettings();
      job.run = {};
      job.run.escapeByte = '\\';
      job.font.Typeface = 4;  // its symbol set follows the encoding
      old ? UseOldText(c.text + "\\T5 x\r\n") : UseText(c.text + "\\T5 x\r\n");
      ScanPageStarts(job, nullptr);
      return Scan{job.run.pageCounter, job.run.pageStart, job.run.replacedChars,
                  job.run.utf8Text};
    };
    const Scan whole = scan(false), late = scan(true);
    EXPECT_EQ(whole.utf8, c.utf8);
    EXPECT_EQ(late.utf8, c.utf8);
    EXPECT_EQ(late.pages, whole.pages);
    EXPECT_EQ(late.starts, whole.starts);
    EXPECT_EQ(late.replaced, whole.replaced);
  }
}

// Past the limit the rest of the text is never read, whatever it holds.
TEST_F(PageScanTest, ATextPastTheLimitIsRefusedWithoutReadingTheRest) {
  const std::string rest(4 << 20, 'x');
  for (const std::string& tail : {rest, rest + "\xC3\xA9", rest + "\xFF"}) {
    ResetJobSettings();
    job.run = {};
    job.derived.linesPerPage = 3;  // one line a page
    UseOldText(Lines(700) + tail);
    CloseTextFile(job.text);
    CountingReads reads;
    ASSERT_TRUE(OpenTextFile(job, path_));
    ScanPageStarts(job, nullptr);
    EXPECT_TRUE(job.run.tooManyPages);
    EXPECT_EQ(job.run.pageCounter, 600);
    EXPECT_LT(reads.bytes, 1 << 20);
  }
}

// The scan's own reads decide the encoding: a long text is read once by
// the two, and once more only when a late character makes it scanned again.
TEST_F(PageScanTest, TheScanAndTheEncodingReadALongTextOnce) {
  const std::string text = Lines(200000);
  struct Case {
    std::string tail;
    bool utf8;
    int reads;
  } cases[] = {{"", false, 1}, {"\xC3\xA9\r\n", true, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reads);
    ResetJobSettings();
    job.run = {};
    job.derived.linesPerPage = 2000;  // a hundred pages
    UseOldText(text + c.tail);
    CloseTextFile(job.text);
    CountingReads reads;
    ASSERT_TRUE(OpenTextFile(job, path_));
    ScanPageStarts(job, nullptr);
    EXPECT_FALSE(job.run.tooManyPages);
    EXPECT_EQ(job.run.utf8Text, c.utf8);
    EXPECT_LT(reads.bytes, static_cast<int64_t>(text.size()) * (4 * c.reads + 1) / 4);
  }
}

TEST_F(PageScanTest, PagesThatTakeNoLineEndTheScan) {
  for (int16_t lines : {2, 0, -5}) {
    SCOPED_TRACE(lines);
    ResetJobSettings();
    job.run = {};
    job.derived.linesPerPage = lines;
    UseText("some text\r\n");
    ScanPageStarts(job, nullptr);
    EXPECT_TRUE(job.run.tooManyPages);
    EXPECT_EQ(job.run.pageCounter % 4, 0);
  }
}

TEST_F(PageScanTest, EscFinishesThePageAndStops) {
  UseText(Lines(200));
  int asked = 0;
  EXPECT_EQ(ScanPageStarts(job, [&asked] { return ++asked == 10; }), Stop::kEsc);
  EXPECT_EQ(asked, 10);  // not asked again once it said stop
  EXPECT_EQ(job.run.pageCounter, 4);
  EXPECT_EQ(job.run.sheetCount, 1);
  EXPECT_EQ(job.run.pageStart[2], 0);
}

// A wide character with no room left on a page's last line begins the next
// page: the text ends only once it is read.
TEST_F(PageScanTest, AWideCharacterThatEndsTheTextAndHasNoRoomBeginsAPage) {
  job.derived.linesPerPage = 3;  // one text line a page
  job.font.MaxCharsPerLine = 4;
  UseText("abcd\xE4\xB8\xAD");  // U+4E2D takes two columns
  job.run.utf8Text = job.run.utf8Output = true;
  ScanPageStarts(job, nullptr);
  EXPECT_EQ(job.run.pageStart[2], 4);
  EXPECT_EQ(job.run.pageStart[3], 0);
}

TEST_F(PageScanTest, AQueuedEscIsSeenAtOnceWhenPollsAreThrottled) {
  class ThrottledBackend : public HeadlessBackend {
   public:
    bool ThrottlePolls() const override { return true; }
  } slow;
  console::SetBackend(&slow);
  UseText(Lines(200));
  ASSERT_FALSE(console::KeyPressed());  // the next polls are answered without a look
  slow.Press(KeyEsc);
  ASSERT_TRUE(console::WaitForKey(1));
  EXPECT_EQ(ScanPageStarts(job, EscWaitingInLoop), Stop::kEsc);
  EXPECT_EQ(job.run.pageStart[2], 0);
  console::SetBackend(&keys);
}

}  // namespace
