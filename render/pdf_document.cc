/*
 * Writes a PDF as its pages arrive and closes it with the objects that depend on all of them.
 * Object numbers for the catalog, page tree and resources are reserved at the start, so a page can
 * refer to them before they exist. Draw writes a page and remembers its number; Finish writes the
 * fonts, tree, catalog and information once, and later calls return the same result.
 */
#include "render/pdf_document.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace render {

std::string PdfDate(const std::string& iso) {
  std::string date = "D:";
  if (iso.empty()) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
    date += text;
    // Seconds east of UTC, turned into minutes.
    const long offset = local.tm_gmtoff / 60;
    if (offset == 0) return date + 'Z';
    // The sign is written apart from the hours, which would lose it for offsets under an hour:
    // -210 minutes gives -03'30'.
    std::snprintf(text, sizeof text, "%c%02ld'%02ld'", offset < 0 ? '-' : '+',
                  std::labs(offset) / 60, std::labs(offset) % 60);
    return date + text;
  }
  // The digits of the date and time, then the zone as it was given.
  size_t at = 0;
  // "D:" and 14 digits make 16 characters, so "2026-01-02T03:04:05" stops at D:20260102030405 with
  // the zone still unread.
  for (; at < iso.size() && date.size() < 16; ++at) {
    const char c = iso[at];
    if (c >= '0' && c <= '9') {
      date += c;
    } else if (c != '-' && c != ':' && c != 'T' && c != ' ') {
      break;
    }
  }
  while (at < iso.size() && iso[at] >= '0' && iso[at] <= '9') ++at;  // fractions
  if (at < iso.size() && iso[at] == '.') {
    ++at;
    while (at < iso.size() && iso[at] >= '0' && iso[at] <= '9') ++at;
  }
  if (at < iso.size() && iso[at] == 'Z') return date + 'Z';
  // A sign and at least two more characters are needed.
  if (at + 3 <= iso.size() && (iso[at] == '+' || iso[at] == '-')) {
    std::string zone = iso.substr(at + 1);
    zone.erase(std::remove(zone.begin(), zone.end(), ':'), zone.end());
    // "+05:30" has become 0530 and is written +05'30'; "+05" gives +05'. Zones of another length
    // are left out.
    if (zone.size() == 2 || zone.size() == 4) {
      date += iso[at];
      date += zone.substr(0, 2) + "'";
      if (zone.size() == 4) date += zone.substr(2) + "'";
    }
  }
  return date;
}

PdfDocument::PdfDocument(WriteBytes write, const PdfInfo& info, FontLibrary& fonts)
    : info_(info),
      file_(std::move(write)),
      fonts_(fonts.sources()),
      page_(fonts, fonts_),
      catalog_(file_.Reserve()),
      tree_(file_.Reserve()),
      resources_(file_.Reserve()) {}

// Does nothing more when Finish has already run.
PdfDocument::~PdfDocument() { Finish(); }

void PdfDocument::SetTitle(const std::string& title) {
  // Once finished, the title is already in the file.
  if (!finished_) info_.title = title;
}

void PdfDocument::Draw(const SideDrawing& side) {
  // After a failed write, further sides are neither drawn nor counted.
  if (finished_ || file_.failed()) return;
  WritePage(side.width, side.height, page_.Content(side));
  ++pages_;
}

void PdfDocument::WritePage(double width, double height, std::string_view content) {
  const int contents = file_.Reserve(), page = file_.Reserve();
  file_.Stream(contents, "", content);
  std::string object = "<</Type/Page/Parent " + std::to_string(tree_) + " 0 R/MediaBox[0 0 ";
  AppendPdfNumber(&object, width);
  object += ' ';
  AppendPdfNumber(&object, height);
  object += "]/Resources " + std::to_string(resources_) + " 0 R/Contents " +
            std::to_string(contents) + " 0 R>>";
  file_.Object(page, object);
  // Kept in drawing order, which becomes the page order in the tree.
  kids_.push_back(page);
}

bool PdfDocument::Finish() {
  if (finished_) return error_.empty();
  finished_ = true;
  // A PDF has a page: a document of none gets one blank Letter page.
  if (kids_.empty()) WritePage(612, 792, "");
  // One resource dictionary for every page: the fonts named the same on all.
  file_.Object(resources_, "<</Font<<" + fonts_.Write(file_) + ">>>>");
  // Counts kids_ rather than pages_, since the blank page added to an empty document is in the
  // file but was not drawn.
  std::string tree = "<</Type/Pages/Count " + std::to_string(kids_.size()) + "/Kids[";
  for (size_t i = 0; i < kids_.size(); ++i) {
    if (i) tree += ' ';
    tree += std::to_string(kids_[i]) + " 0 R";
  }
  file_.Object(tree_, tree + "]>>");
  file_.Object(catalog_, "<</Type/Catalog/Pages " + std::to_string(tree_) + " 0 R>>");
  const int info = file_.Reserve();
  file_.Object(info, "<</Title" + PdfTextString(info_.title) + "/Creator" +
                         PdfTextString(info_.creator) + "/CreationDate" +
                         PdfTextString(PdfDate(info_.created)) + ">>");
  if (!file_.Finish(catalog_, info)) error_ = "the PDF could not be written";
  return error_.empty();
}

}  // namespace render
