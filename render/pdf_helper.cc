/*
 * Keeps one helper process running and talks to it in frames. Put sends a frame, then takes in
 * what has come back; the bytes gather in incoming_, HandleFrames cuts whole frames off them, and
 * Handle turns each into a change of the members. The constructor waits for the hello and Ask for
 * an answer. Fail keeps the first reason and closes the document, after which nothing more is sent
 * or handled.
 */
#include "render/pdf_helper.h"

#include <filesystem>

#include "platform/trusted_program.h"
#include "render/pdf_frames.h"

namespace render {
namespace {

#ifndef QUIRETTE_HELPER_DIR
#define QUIRETTE_HELPER_DIR "../libexec/quirette"
#endif

const char* PaperName(paper::Size paper) { return paper == paper::Size::kA4 ? "a4" : "letter"; }

}  // namespace

std::string PdfHelperPath() {
  const std::string own = OwnDirectory();
  const std::string installed = own + QUIRETTE_HELPER_DIR "/" + kPdfHelperName;
  // With an error code exists() does not throw; a path that cannot be looked at counts as not
  // there, and the one beside the program is given.
  std::error_code ignored;
  if (std::filesystem::exists(installed, ignored)) return installed;
  return own + kPdfHelperName;
}

bool StartPdfHelper(HelperProcess* process, const std::string& program, paper::Size paper,
                    std::string* real, std::string* why) {
  if (!TrustedProgram(program, real, why)) {
    *why = "the PDF helper is not run: " + *why;
    return false;
  }
  return process->Start(*real, {"--build", QUIRETTE_BUILD_ID, "--paper", PaperName(paper)}, why);
}

std::string HelloProblem(const std::string& real, std::string_view incoming) {
  // No bytes yet is no problem, and a refusal passes so that Handle can report its reason.
  if (incoming.empty() || incoming[0] == frames::kHello || incoming[0] == frames::kRefused)
    return {};
  return real + " does not speak as quirette's PDF helper";
}

std::string ForeignBuild(const std::string& real, const std::string& build) {
  if (build == QUIRETTE_BUILD_ID) return {};
  return real + " comes from another build of quirette (" + build + ", not " + QUIRETTE_BUILD_ID +
         "): install the program and its PDF helper together";
}

PdfHelper::PdfHelper(paper::Size paper, const std::string& program) {
  std::string why;
  if (!StartPdfHelper(&process_, program, paper, &program_, &why)) {
    Fail(why);
    return;
  }
  while (!failed_ && !hello_) {
    if (!process_.Receive(&incoming_, true, &why)) {
      // A helper of another build says so first, then ends.
      HandleFrames();
      if (!failed_) Fail(why);
      return;
    }
    HandleFrames();
  }
}

// Ending an open document can still call write_, so what write_ refers to must live until here.
PdfHelper::~PdfHelper() {
  if (open_ && !failed_) EndDocument();
}

void PdfHelper::Fail(const std::string& why) {
  if (failed_) return;
  failed_ = true;
  error_ = why;
  open_ = false;
}

void PdfHelper::Handle(char kind, const std::string& payload) {
  switch (kind) {
    case frames::kHello:
      if (const std::string foreign = ForeignBuild(program_, payload); !foreign.empty())
        Fail(foreign);
      hello_ = true;
      return;
    case frames::kPdf:
      // After one refused write the rest of the PDF is dropped, but its frames are still taken
      // off, since kEnded comes behind them.
      if (open_ && !writeFailed_ && write_ && !write_(payload)) writeFailed_ = true;
      return;
    case frames::kEnded: {
      answered_ = true;
      endedOk_ = payload.size() >= 5 && payload[0] == '1';
      pages_ = 0;
      for (int i = 0; i < 4 && 1 + i < static_cast<int>(payload.size()); ++i)
        pages_ |= static_cast<unsigned char>(payload[1 + i]) << (8 * i);
      // The texts begin after the flag and four bytes of pages. NextText leaves at one past each
      // 0, so a last 0 adds no empty note.
      std::size_t at = 5;
      error_ = frames::NextText(payload, &at);
      notes_.clear();
      while (at < payload.size()) notes_.push_back(frames::NextText(payload, &at));
      return;
    }
    case frames::kSynced: {
      answered_ = true;
      std::size_t at = 0;
      notes_.clear();
      while (at < payload.size()) notes_.push_back(frames::NextText(payload, &at));
      return;
    }
    case frames::kRefused:
      Fail(program_ + ": " + payload);
      return;
    default:
      Fail(program_ + " sent what quirette does not know");
  }
}

bool PdfHelper::HandleFrames() {
  if (!hello_) {
    // Checked before TakeFrame, which would take the "arba" of "garbage!" for a length of over 1.6
    // billion and wait for that many bytes.
    if (const std::string problem = HelloProblem(program_, incoming_); !problem.empty())
      Fail(problem);
  }
  char kind;
  std::string payload;
  while (!failed_ && frames::TakeFrame(&incoming_, &kind, &payload)) Handle(kind, payload);
  return answered_;
}

void PdfHelper::Put(char kind, std::string_view payload) {
  if (failed_) return;
  std::string why;
  bool sent = process_.Send(frames::Frame(kind, payload), &incoming_, &why);
  if (sent) sent = process_.Receive(&incoming_, false, &why);
  // Handled before the failure is noted: a refusal the helper sent says more than a broken pipe,
  // and Fail keeps the first reason.
  HandleFrames();
  if (!sent) Fail(why);
}

void PdfHelper::StartDocument(WriteBytes write, const PdfInfo& info) {
  if (open_) EndDocument();
  if (failed_) return;
  write_ = std::move(write);
  writeFailed_ = false;
  pages_ = 0;
  error_.clear();
  open_ = true;
  Put(frames::kStart, info.title + '\0' + info.creator + '\0' + info.created + '\0');
}

void PdfHelper::Feed(std::string_view pcl) { Put(frames::kFeed, pcl); }

void PdfHelper::SetTitle(const std::string& title) {
  if (open_) Put(frames::kTitle, title);
}

void PdfHelper::Ask(char kind) {
  // Cleared before Put, which may already handle the answer; cleared after it, that answer would
  // be lost and the loop would wait for another.
  answered_ = false;
  Put(kind, {});
  std::string why;
  while (!failed_ && !HandleFrames()) {
    if (!process_.Receive(&incoming_, true, &why)) {
      HandleFrames();
      if (!answered_) Fail(why);
    }
  }
}

void PdfHelper::Sync() {
  if (!failed_) Ask(frames::kSync);
}

bool PdfHelper::EndDocument() {
  if (failed_) return false;
  if (!open_) return error_.empty();
  Ask(frames::kEnd);
  open_ = false;
  write_ = nullptr;
  if (failed_) return false;
  // The helper's own answer does not cover what write_ did here, so a refused write turns its
  // success into a failure; an error the helper gave stays.
  if (writeFailed_ && endedOk_) {
    endedOk_ = false;
    error_ = "the PDF could not be written";
  }
  return endedOk_;
}

}  // namespace render
