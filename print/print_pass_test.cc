#include "print/print_pass.h"

#include <memory>
#include <regex>

#include "platform/exit.h"
#include "platform/keys.h"
#include "print/page_render.h"
#include "print/page_scan.h"
#include "sink/printer.h"
#include "tests/print_fixture.h"

namespace {

class PrintPassTest : public PrintTest {
 protected:
  // A text of the given number of pages, scanned, pages numbered, stamps off.
  void ScanPages(int pages) {
    job.options.NumberPages = "Y";
    job.options.FileNameStamp = "N";
    job.options.DateStamp = "N";
    DeriveFlags();
    std::string text = "p1";
    for (int p = 2; p <= pages; ++p) text += "\fp" + std::to_string(p);
    UseText(text);
    ScanPageStarts(job, nullptr);
    out.clear();
  }
  // The pages printed, by the numbers in their headers, and "|" for each
  // form feed.
  std::string PagesPrinted() const {
    std::string seen;
    const std::string margins =
        "\x1b"
        "9\x1b&ar";
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (out[i] == '\f') seen += "|";
      if (out.compare(i, margins.size(), margins) != 0) continue;
      std::size_t header = out.find("M\r", i) + 2;
      std::size_t end = out.find("\r\n", header);
      seen += TrimSpaces(std::string_view(out).substr(header, end - header)) + " ";
      i = end;
    }
    return seen;
  }
};

TEST_F(PrintPassTest, SheetOrderOfBothPasses) {
  struct Case {
    int pages;
    bool front;
    const char* seriesII;
    const char* printed;
  };
  const std::vector<Case> cases = {
      {6, true, "Y", "8 1 |6 3 |"}, {6, false, "Y", "4 5 |2 7 |"}, {6, false, "N", "2 7 |4 5 |"},
      {1, true, "Y", "4 1 |"},      {1, false, "Y", "2 3 |"},      {1, false, "N", "2 3 |"},
      {4, true, "N", "4 1 |"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.pages << " pages, front " << c.front << ", " << c.seriesII);
    ResetJobSettings();
    job.run = {};
    job.run.escapeByte = '\\';
    job.options.SeriesII = c.seriesII;
    ScanPages(c.pages);
    job.run.frontPass = c.front;
    PrintPass(job);
    EXPECT_EQ(PagesPrinted(), c.printed);
  }
}

TEST_F(PrintPassTest, PrintsEachPageFromItsStart) {
  ScanPages(6);
  PrintPass(job);
  // Sheet 2 carries page 6 on the left and page 3 on the right.
  std::size_t second = out.find('\f') + 1;
  std::size_t p6 = out.find("p6\r\n", second), p3 = out.find("p3\r\n", second);
  EXPECT_NE(p6, std::string::npos);
  EXPECT_LT(p6, p3);
  EXPECT_EQ(out.find("p4"), std::string::npos);
}

TEST_F(PrintPassTest, ShowsTheBookletPageNumberInOnePlace) {
  ScanPages(6);
  console::ClrScr();
  PrintPass(job);
  EXPECT_EQ(console::screen().RowText(1).substr(0, 19), "Printing Page:   3 ");
}

TEST_F(PrintPassTest, EscEjectsTheSideOnlyWhenItCameInTheRightHalf) {
  // Front of sheet 1: page 8 (blank, reads no text) left, page 1 right.
  ScanPages(6);
  keys.PressAfterPolls(1, KeyEsc);
  EXPECT_EQ(PrintPass(job), Stop::kEsc);
  EXPECT_EQ(PagesPrinted(), "8 1 |");

  // Back of sheet 1: page 2 left, page 7 right.
  ResetJobSettings();
  job.run = {};
  job.run.escapeByte = '\\';
  ScanPages(6);
  job.run.frontPass = false;
  keys.PressAfterPolls(1, KeyEsc);
  EXPECT_EQ(PrintPass(job), Stop::kEsc);
  EXPECT_EQ(PagesPrinted(), "2 ");
  EXPECT_EQ(out.find('\f'), std::string::npos);
}

// A printer that takes a little at a time and now and then nothing at all;
// at each hand-over it notes what was outstanding and what the screen showed.
class SlowSink : public printer::Sink {
 public:
  SlowSink(std::size_t perCall, const PrintRunState& run) : perCall_(perCall), run_(run) {}
  bool Open(printer::Fault*) override { return true; }
  long Write(const char* data, std::size_t size, printer::Fault*) override {
    outstanding = std::max(outstanding, printer::BytesWritten() - printer::BytesTaken());
    if (perCall_ == 0 || ++calls % 4 == 0) return 0;
    const std::size_t n = std::min(size, perCall_);
    const std::size_t old = taken.size(), from = old < 20 ? 0 : old - 20;
    taken.append(data, n);
    static const std::regex kLastLine("page ([0-9]+) line 60\r\n");
    for (std::sregex_iterator it(taken.begin() + long(from), taken.end(), kLastLine), end; it != end; ++it) {
      if (from + std::size_t(it->position(0) + it->length(0)) <= old) continue;  // seen before
      const std::string row = console::screen().RowText(run_.statusRow);
      shownAtLastLine.push_back((*it)[1].str() + "/" + TrimSpaces(row.substr(run_.statusColumn - 1, 3)));
    }
    return static_cast<long>(n);
  }
  std::size_t perCall_;
  const PrintRunState& run_;  // where the pass shows its page number
  int calls = 0;
  uint64_t outstanding = 0;
  std::string taken;
  std::vector<std::string> shownAtLastLine;  // "page/number shown"
};

class PacedPassTest : public PrintPassTest {
 protected:
  SlowSink* UseSlowPrinter(std::size_t perCall, int pages) {
    job.options.NumberPages = "N";
    job.options.FileNameStamp = "N";
    job.options.DateStamp = "N";
    DeriveFlags();
    std::string text;
    for (int p = 1; p <= pages; ++p) {
      for (int l = 1; l <= 60; ++l) text += "page " + std::to_string(p) + " line " + std::to_string(l) + "\r\n";
      text += "\f";
    }
    UseText(text);
    ScanPageStarts(job, nullptr);
    auto sink = std::make_unique<SlowSink>(perCall, job.run);
    SlowSink* raw = sink.get();
    printer::Install(std::move(sink));
    console::ClrScr();
    return raw;
  }
  static constexpr uint64_t kPaceBound = 16 * 1024 + 1024;  // a block and the group that passed it
};

TEST_F(PacedPassTest, NeverRunsMoreThanABlockAheadAndShowsThePageHandedOver) {
  SlowSink* sink = UseSlowPrinter(200, 40);
  EXPECT_EQ(PrintPass(job), Stop::kDone);
  EXPECT_LE(sink->outstanding, kPaceBound);
  EXPECT_EQ(printer::BytesTaken(), printer::BytesWritten());
  // Every page's last line goes out while the screen shows that page.
  ASSERT_EQ(sink->shownAtLastLine.size(), 20u);  // the fronts: half the pages
  for (const std::string& seen : sink->shownAtLastLine) {
    const std::string page = seen.substr(0, seen.find('/'));
    EXPECT_EQ(seen, page + "/" + page);
  }
  // The same bytes as a printer that takes everything at once.
  const std::string paced = sink->taken;
  ResetJobSettings();
  job.run = {};
  job.run.escapeByte = '\\';
  UseSlowPrinter(200, 40);
  CapturePrinter(&out);
  PrintPass(job);
  EXPECT_EQ(paced, out);
}

TEST_F(PacedPassTest, EscStopsAPassWhoseBytesThePrinterDoesNotTake) {
  SlowSink* sink = UseSlowPrinter(0, 40);
  keys.PressAfterPolls(50, KeyEsc);
  EXPECT_EQ(PrintPass(job), Stop::kEsc);
  EXPECT_LE(printer::BytesWritten(), kPaceBound + 8 * 1024);  // at most the page under way more
  EXPECT_TRUE(sink->taken.empty());
}

// A sink that takes its first bytes, then fails for good: a fault no one
// can retry (no critical code).
class FailingSink : public printer::Sink {
 public:
  bool Open(printer::Fault*) override { return true; }
  long Write(const char* data, std::size_t size, printer::Fault* fault) override {
    ++writes;
    if (taken.size() < 1024) {
      taken.append(data, size);
      return static_cast<long>(size);
    }
    fault->code = -1;
    fault->error = 101;
    fault->place = "writing to the test printer";
    return -1;
  }
  int writes = 0;
  std::string taken;
};

// A fault given up inside a pass stops the pass where it came and the pass
// says why; the run then ends with the fault's report, as at once before.
TEST_F(PacedPassTest, AFaultGivenUpStopsThePassWhichSaysWhy) {
  SetExitMessageSink([](const std::string&) {});
  UseSlowPrinter(200, 40);
  auto sink = std::make_unique<FailingSink>();
  FailingSink* failing = sink.get();
  printer::Install(std::move(sink));
  EXPECT_EQ(PrintPass(job), Stop::kFault);
  EXPECT_TRUE(printer::GaveUp());
  const int writes = failing->writes;
  printer::Write("more");
  printer::Drain();
  EXPECT_EQ(failing->writes, writes) << "a job given up sends nothing more";
  EXPECT_LT(printer::BytesWritten(), 40u * 1024) << "the pass ran on after the fault";
  try {
    printer::EndGivenUp();
    FAIL() << "the run went on";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 101);
  }
  EXPECT_EQ(LastExitMessage(), "Runtime error 101 at writing to the test printer.");
}

}  // namespace
