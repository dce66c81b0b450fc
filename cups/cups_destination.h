// One CUPS destination as libcups finds it (CUPS_SERVER, client.conf,
// lpoptions), and the requests the program makes of its server: the
// printer's state, a job with one document streamed into it, the job's
// state, cancel and restart.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cups/cups_format.h"
#include "cups/cups_state.h"
#include "cups/server_watch.h"
#include "platform/paper_size.h"

typedef struct cups_dest_s cups_dest_t;
typedef struct _cups_dinfo_s cups_dinfo_t;
typedef struct _http_s http_t;

namespace cups {

// What the printer is and takes, besides its state.
struct PrinterInfo {
  std::string makeAndModel;
  std::vector<std::string> formats;  // document-format-supported
  PrinterState state;
};

// How a job is to be printed. Nothing in it changes the layout: the page
// goes to paper as drawn.
struct JobSettings {
  std::string title;  // job-name
  DocumentFormat format = DocumentFormat::kPcl;
  paper::Size media = paper::Size::kLetter;  // for PDF
  bool duplex = false;                       // two-sided, turned on the short edge
};

class Destination {
 public:
  Destination() = default;
  ~Destination();
  Destination(const Destination&) = delete;
  Destination& operator=(const Destination&) = delete;

  // Looks up NAME (NAME/INSTANCE for an instance of lpoptions), or the
  // user's default destination for an empty name, and reads the printer's
  // attributes. A not-ready fault with CUPS's words when it cannot. Every
  // request here and below is bounded (cups/server_watch.h): a server that
  // does not answer is a not-ready fault that says so, and Esc a fault
  // marked stopped. The look-up is a request of the program's own where it
  // finds what libcups would (cups/ipp_lookup.h); libcups is then loaded
  // at the first job, which finds the destination again through it.
  Fault Open(std::string_view name, PrinterInfo* info);
  bool Found() const { return found_; }
  // The destination's own name (for the default too).
  const std::string& Name() const { return name_; }

  Fault QueryPrinter(PrinterInfo* info);

  // A job of one document: Create, Start, Write as often as needed, Finish.
  Fault CreateJob(const JobSettings& settings, int* jobId);
  Fault StartDocument(int jobId, const JobSettings& settings);
  Fault WriteDocument(std::string_view bytes);
  Fault FinishDocument();

  Fault QueryJob(int jobId, JobState* job);
  // Cancels the job; a job whose Create-Job went unanswered is cancelled
  // too, at the first request the server answers. While the run ends
  // (atTheEnd) the server gets a shorter time to answer; jobId 0 cancels
  // only those.
  void CancelJob(int jobId, bool atTheEnd = false);
  // Asks the server to print a job again from the document it keeps.
  Fault RestartJob(int jobId);

 private:
  void Release();
  // Looks up the destination through libcups and connects to its server.
  Fault Find(std::string_view name);
  // Before a request that needs the destination as libcups knows it.
  Fault Attach();
  // Before a request: connected (again, after a request that went
  // unanswered), the jobs of unanswered Create-Jobs cancelled, the watch
  // started. A fault when the server does not answer.
  Fault Ready(int boundMs = kAnswerWithinMs);
  // The fault of the request that just failed; an unanswered one drops the
  // connection, whose late answer would be read as the next one's.
  Fault Failed();
  // Cancels the jobs an unanswered Create-Job may have made; false when the
  // server does not answer.
  bool CancelUnansweredCreates(int boundMs);

  ServerWatch watch_;
  cups_dest_t* dest_ = nullptr;
  cups_dinfo_t* info_ = nullptr;
  http_t* http_ = nullptr;
  std::string wanted_;  // as asked for
  bool found_ = false;
  std::string name_;
  std::string resource_;
  std::string uri_;
  // A Create-Job went unanswered: its job name, and the time it was asked
  // (seconds since the epoch, as job-time-at-creation counts them); 0: none.
  std::string unansweredTitle_;
  long unansweredSince_ = 0;
};

// One line of the destination list.
struct DestinationSummary {
  std::string name;
  bool isDefault = false;
  bool reachable = false;  // the attributes below were read
  PrinterInfo info;
};

// Every destination libcups finds, in its order. False with CUPS's words
// when the server cannot be asked.
bool ListDestinations(std::vector<DestinationSummary>* list, std::string* error);

// The IPP media name of a paper size.
std::string_view MediaName(paper::Size size);

}  // namespace cups
