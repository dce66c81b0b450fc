// The line reader, the page scan and the page renderer on any text and any
// font settings: no crash, no hang, and every page rendered, in booklet
// order as the passes take them, holds exactly the lines the scan counted
// for it, ends where the next page begins and leaves the state that page
// starts with. The text's encoding is decided alike whatever pieces it is
// read in, and every character of a UTF-8 text prints as bytes of its
// symbol set, never as a control byte; on a route drawn as PDF its lines
// hold whole characters.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/charset.h"
#include "platform/exit.h"
#include "print/job.h"
#include "print/line_reader.h"
#include "print/page_render.h"
#include "print/page_scan.h"
#include "print/print_pass.h"
#include "print/text_file.h"
#include "settings/settings.h"
#include "sink/printer.h"
#include "tests/capture_sink.h"

namespace {

constexpr const char* kFile = "TEXT.TXT";

bool SameState(const PageFontState& a, const PageFontState& b) {
  return a.typeface == b.typeface && a.spacing == b.spacing && a.pitch == b.pitch &&
         a.height == b.height && a.italics == b.italics && a.weight == b.weight &&
         a.maxCharsPerLine == b.maxCharsPerLine && a.underline == b.underline &&
         a.continuation == b.continuation;
}

// The state RenderPage leaves, read back the way the scan records it.
PageFontState StateNow(const Job& job) { return CurrentPageState(job); }

void ApplyRecord(Job& job, const PageFontState& s) {
  PrintRunState& run = job.run;
  ApplyFontRecord(job, s);
  run.underlineOn = s.underline != 0;
  run.continuationPending = s.continuation;
}

int CountLineEnds(const std::string& bytes) {
  int n = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) n += bytes[i] == '\r' && bytes[i + 1] == '\n';
  return n;
}

void SetFont(FuzzInput& in, Job& job) {
  PrintRunState& run = job.run;
  uint8_t flags = in.Byte();
  FontOptions& f = job.font;
  // Mostly values a printer knows, now and then any 16-bit number.
  auto value = [&](int16_t usual) {
    return flags & 0x80 ? in.Int16() : static_cast<int16_t>(usual);
  };
  f.Typeface = value(in.Byte() % 9);
  f.Spacing = value(in.Byte() % 2);
  f.Pitch = value(in.Byte() % 30);
  f.Height = value(in.Byte() % 30);
  f.Italics = value(in.Byte() % 2);
  f.Weight = value(in.Byte() % 4);
  f.MaxCharsPerLine = value(in.Byte());
  f.Wrap = flags & 1 ? "Y" : "N";
  uint8_t esc = in.Byte();
  f.EscapeChar = flags & 2 ? std::string(1, static_cast<char>(esc)) : "\\";
  if (flags & 4) f.EscapeChar = "";
  f.LinesPerInch = (flags & 8) ? in.Byte() / 10.0 : 9.2;
  job.geometry.TextLengthInches = (flags & 16) ? in.Byte() / 10.0 : 7.4;
  run.underlineOn = flags & 32;
  job.options.FileNameStamp = flags & 64 ? "Y" : "N";
  job.options.FileToPrint = kFile;
}

// The decision for the whole text, fed in pieces of a size the text chooses.
void CheckEncoding(const PrintRunState& run, const std::string& text, uint8_t pieceSize) {
  charset::Utf8Detector detector;
  const std::size_t piece = pieceSize % 64 + 1;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  for (std::size_t at = 0; at < text.size(); at += piece)
    detector.Feed(bytes + at, std::min(piece, text.size() - at));
  FuzzCheck(detector.IsUtf8() == run.utf8Text, "the encoding is decided alike in any pieces");
  FuzzCheck(charset::IsUtf8Text(text) == run.utf8Text, "the text's encoding is decided once");
  if (!run.utf8Text) return;
  for (std::size_t at = 0; at < text.size();) {
    char32_t ch;
    std::size_t n = charset::DecodeUtf8(bytes + at, text.size() - at, &ch);
    at += n == 0 ? 1 : n;
    if (n < 2) continue;
    for (charset::CodePage page : {charset::CodePage::k437, charset::CodePage::k1252}) {
      bool replaced;
      std::string_view form = charset::ToCodePage(ch, page, &replaced);
      FuzzCheck(!form.empty(), "a character always prints as something");
      // 127 is code page 437's own house sign, as in a DOS text.
      for (char c : form)
        FuzzCheck(static_cast<uint8_t>(c) >= 32, "a character never prints as a control");
      // Beta is the one character taken as another's byte: 0xE1, the sharp
      // s it looks like and is typed for.
      if (!replaced && page == charset::CodePage::k437)
        FuzzCheck(form.size() == 1 &&
                      (charset::Cp437ToUnicode(static_cast<uint8_t>(form[0])) == ch ||
                       (ch == 0x03B2 && form == "\xE1")),
                  "a character of code page 437 prints as its own byte");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  FuzzConsole keys;
  std::string printed;
  StartFuzzRun(keys, &printed);
  Job job;
  job.options = DefaultSettings().job;
  PrintRunState& run = job.run;
  SetFont(in, job);
  // Now and then a route drawn as PDF, where a UTF-8 text goes out whole.
  CapturedPrinter()->Info().drawsPdf = (in.Byte() & 1) != 0;
  const std::string text(in.Rest());
  std::ofstream(kFile, std::ios::binary | std::ios::trunc) << text;
  job.derived = DeriveJobFlags(job.options, job.booklet);
  job.derived.dateStampText = "Monday, 1 January 2024  12:00";
  job.derived.linesPerPage = LinesPerPage(job.geometry, job.font);
  run.escapeByte =
      job.font.EscapeChar.empty() ? -1 : static_cast<uint8_t>(job.font.EscapeChar[0]);

  FuzzCheck(OpenTextFile(job, kFile), "the text opens");
  CheckEncoding(run, text, static_cast<uint8_t>(text.size() * 7 + (text.empty() ? 0 : text[0])));
  try {
    ScanPageStarts(job, nullptr);
  } catch (const ProgramExit&) {
    FuzzCheck(false, "the scan never ends the program");
  }
  FuzzCheck(run.pageCounter >= 4 && run.pageCounter % 4 == 0, "pages fill whole sheets");
  FuzzCheck(run.pageCounter <= kMaxPages && run.sheetCount == run.pageCounter / 4,
            "the tables hold the booklet");

  // The pages again, each from its record as the scan left it, counting
  // their lines: each must end where the scan put the next page's start,
  // in the state recorded for it.
  job.text.Seek(0);
  LineReader reader(job);
  std::vector<int> lines(1);
  int textPages = 0;
  // As the scan: the first page is read whatever is left, a later one only
  // when more than the closing Ctrl-Z is left.
  while (!(textPages > 0 ? TextFileAtEnd(job.text) : job.text.Eof()) &&
         textPages < kMaxTextPages) {
    ++textPages;
    FuzzCheck(run.pageStart[textPages] == job.text.Position(), "a page begins where the scan says");
    FuzzCheck(SameState(StateNow(job), run.pageFont[textPages]) || textPages == 1,
              "a page begins in the state the scan recorded");
    ApplyRecord(job, run.pageFont[textPages]);
    int n = 0;
    for (int counter = 2; counter < job.derived.linesPerPage && !job.text.Eof();) {
      run.lineCounter = static_cast<int16_t>(++counter);
      Text<255> line;
      if (reader.Read(line) == LineEnd::kFormFeed) run.lineCounter = job.derived.linesPerPage;
      FuzzCheck(!run.utf8Output || charset::IsValidUtf8(line.view()),
                "a line in UTF-8 holds whole characters");
      ++n;
      counter = run.lineCounter;
    }
    lines.push_back(n);
  }
  if (textPages == 0) textPages = 1, lines.push_back(0);

  if (!run.tooManyPages && job.derived.linesPerPage > 2) {
    // Booklet order: every front, then every back, as the passes go.
    std::vector<int> order;
    for (int s = 1; s <= run.sheetCount; ++s) {
      order.push_back(run.sheetPages[s].frontLeft);
      order.push_back(run.sheetPages[s].frontRight);
    }
    for (int s = run.sheetCount; s >= 1; --s) {
      order.push_back(run.sheetPages[s].backLeft);
      order.push_back(run.sheetPages[s].backRight);
    }
    run.continuationPending = false;
    for (int page : order) {
      printed.clear();
      job.text.Seek(run.pageStart[page]);
      RenderPage(job, page, page % 2 == 1, reader, nullptr);
      int textLines = CountLineEnds(printed) - 2;
      if (page <= textPages) {
        if (textLines != lines[page])
          std::fprintf(stderr, "page %d of %d: %d lines printed, %d scanned; lines per page %d\n",
                       page, textPages, textLines, lines[page], job.derived.linesPerPage);
        FuzzCheck(textLines == lines[page], "a page holds the lines the scan counted for it");
        if (page < textPages) {
          FuzzCheck(job.text.Position() == run.pageStart[page + 1],
                    "a page ends where the next begins");
          FuzzCheck(SameState(StateNow(job), run.pageFont[page + 1]),
                    "a page leaves the next page's state");
        }
      } else {
        FuzzCheck(textLines == 0 || textLines == 31, "a blank page holds no text");
      }
    }
    printed.clear();
    run.frontPass = true;
    PrintPass(job);
    run.frontPass = false;
    PrintPass(job);
  }
  CloseTextFile(job.text);
  EndFuzzRun();
  return 0;
}
