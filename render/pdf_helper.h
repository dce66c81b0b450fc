// PCL drawn as PDF by the helper program quirette-pdf, with the interface of
// PclToPdf: the program itself then never loads cairo, pango or fontconfig.
// One helper runs for the life of the object, so the printer's state lasts
// from one document to the next as in PclToPdf. The helper is run only from
// a place TrustedProgram accepts and only when it comes from the same build
// as the program; otherwise, or when it fails, failed() is true, error()
// says why and nothing more is drawn.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/helper_process.h"
#include "platform/paper_size.h"
#include "render/pdf_document.h"

namespace render {

inline constexpr char kPdfHelperName[] = "quirette-pdf";

// The helper of this program: in ../libexec/quirette from the program's own
// directory (installed), else beside the program (the build tree).
std::string PdfHelperPath();

// Runs the helper at program, if TrustedProgram accepts it, with the paper
// in the tray; *real is where it was run from. False with *why.
bool StartPdfHelper(HelperProcess* process, const std::string& program, paper::Size paper,
                    std::string* real, std::string* why);
// Why the helper at real may not go on after its first bytes, which must
// be the hello of this build or a refusal; empty while they are.
std::string HelloProblem(const std::string& real, std::string_view incoming);
// Why a helper whose hello names build may not go on; empty for this build.
std::string ForeignBuild(const std::string& real, const std::string& build);

class PdfHelper {
 public:
  // paper: the sheets in the tray until the stream chooses a size.
  explicit PdfHelper(paper::Size paper, const std::string& program = PdfHelperPath());
  ~PdfHelper();
  PdfHelper(const PdfHelper&) = delete;
  PdfHelper& operator=(const PdfHelper&) = delete;

  // As in PclToPdf.
  void StartDocument(WriteBytes write, const PdfInfo& info);
  void Feed(std::string_view pcl);
  bool EndDocument();
  void SetTitle(const std::string& title);

  bool documentOpen() const { return open_; }
  // Pages of the last ended document.
  int pages() const { return pages_; }
  const std::string& error() const { return error_; }
  // Waits until the helper has drawn all it was given and its PDF has gone
  // to the writer.
  void Sync();
  // What a user should know, each said once per stream (after a Sync).
  const std::vector<std::string>& notes() {
    Sync();
    return notes_;
  }
  // The helper could not be run, or stopped: the PDF cannot be drawn.
  bool failed() const { return failed_; }

 private:
  void Fail(const std::string& why);
  // Sends a frame and handles what comes back meanwhile.
  void Put(char kind, std::string_view payload);
  // Handles the frames that have come whole; true once the helper has
  // answered the last kEnd or kSync.
  bool HandleFrames();
  // Sends kind and waits for the helper's answer.
  void Ask(char kind);
  void Handle(char kind, const std::string& payload);

  std::string program_;
  HelperProcess process_;
  std::string incoming_;  // what the helper wrote that is not handled yet
  WriteBytes write_;
  bool open_ = false;
  bool writeFailed_ = false;  // write_ refused bytes of the open document
  bool hello_ = false;        // the helper said it comes from this build
  bool answered_ = false;     // the helper answered the last kEnd or kSync
  bool endedOk_ = false;
  int pages_ = 0;
  std::string error_;
  std::vector<std::string> notes_;
  bool failed_ = false;
};

}  // namespace render
