/*
 * Turns each request to a CUPS server into either a filled result or a Fault that holds a code, a
 * reason and advice. Most requests run between two helpers: Ready connects and starts the time
 * limit, and Failed reads the error and drops a connection that went unanswered. Open may settle a
 * name without libcups, in which case the libcups handles stay null until CreateJob calls Attach.
 * A document needs CreateJob, StartDocument, WriteDocument and FinishDocument in that order, the
 * last two on the connection StartDocument used. The title of a job request that got no answer is
 * kept, and a later Ready cancels what came of it.
 */
#include "cups/cups_destination.h"

#include <cups/cups.h>

#include <ctime>

#include "cups/cups_library.h"
#include "cups/ipp_lookup.h"
#include "platform/critical_hook.h"

namespace cups {
namespace {

// AskPrinter reads these same names back. One dropped from this list would not fail the request:
// its field would come back empty, or idle for the state.
const char* const kPrinterAttributes[] = {"printer-make-and-model", "document-format-supported",
                                          "printer-state", "printer-state-reasons",
                                          "printer-state-message"};
const char* const kJobAttributes[] = {"job-state", "job-state-reasons", "job-state-message",
                                      "job-printer-state-message"};

// If libcups did not load, its load error stands as the reason and no advice is added, since
// advice about the server would not help.
Fault NoServer() {
  Fault f;
  f.code = kCritNotReady;
  if (!LibraryLoaded(&f.reason)) return f;
  f.reason = NoAnswerReason();
  f.advice = NoAnswerAdvice();
  return f;
}

// The stopped flag, not the code, tells this apart from a server that does not answer: both carry
// kCritNotReady.
Fault StoppedByUser() {
  Fault f;
  f.code = kCritNotReady;
  f.reason = "stopped";
  f.stopped = true;
  return f;
}

// The fault of the request that just failed, in CUPS's words; a request that
// got no answer at all (a server gone silent) says so.
Fault LastFault(const ServerWatch& watch) {
  // Esc is tested first, so that whatever error the interrupted request left behind is not
  // reported as the server's.
  if (watch.Stopped()) return StoppedByUser();
  const std::string_view message = cupsLastErrorString() ? cupsLastErrorString() : "";
  // A request that failed although the last status is a success, or that left no usable message,
  // was not refused by the server. It is reported as no answer instead of with the text "Success".
  if (watch.Silent() || cupsLastError() <= IPP_STATUS_OK_CONFLICTING || message.empty() ||
      message == "Success") {
    return NoServer();
  }
  Fault f = RequestFault(cupsLastError(), message);
  if (cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND) f.advice = NoSuchDestinationAdvice();
  return f;
}

// IPP_TAG_ZERO matches a value of whatever type, so keywords, texts and MIME types are all read
// here. A missing attribute gives an empty list. The strings are copies and outlive the response.
std::vector<std::string> Strings(ipp_t* response, const char* name) {
  std::vector<std::string> values;
  ipp_attribute_t* attr = ippFindAttribute(response, name, IPP_TAG_ZERO);
  for (int i = 0; attr && i < ippGetCount(attr); ++i) {
    const char* v = ippGetString(attr, i, nullptr);
    if (v) values.emplace_back(v);
  }
  return values;
}

std::string String(ipp_t* response, const char* name) {
  std::vector<std::string> values = Strings(response, name);
  return values.empty() ? std::string() : values.front();
}

// The ENUM tag makes an attribute of another type count as missing, which gives the fallback.
// printer-state and job-state are both enums.
int Integer(ipp_t* response, const char* name, int fallback) {
  ipp_attribute_t* attr = ippFindAttribute(response, name, IPP_TAG_ENUM);
  return attr ? ippGetInteger(attr, 0) : fallback;
}

// A request for operation op on the printer at uri, and on its job jobId
// when that is not 0, made in this user's name.
ipp_t* NewRequest(ipp_op_t op, const std::string& uri, int jobId = 0) {
  // ippNewRequest puts the charset and language first. IPP wants the target next, so printer-uri
  // and then job-id must come ahead of the other operation attributes.
  ipp_t* request = ippNewRequest(op);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  if (jobId != 0) ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", jobId);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  return request;
}

// Sends request, asking for the attributes in names; the answer, or nullptr
// when the request failed (cupsLastError() says why).
template <std::size_t N>
ipp_t* AskFor(http_t* http, ipp_t* request, const std::string& resource,
              const char* const (&names)[N]) {
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                static_cast<int>(N), nullptr, names);
  // cupsDoRequest frees the request whether or not it succeeds, so neither this function nor its
  // callers may delete it.
  ipp_t* response = cupsDoRequest(http, request, resource.c_str());
  // Statuses up to OK_CONFLICTING are successes, some with attributes ignored or replaced. An
  // answer above that is freed here, and callers see the same nullptr as for no answer; LastFault
  // tells the two apart.
  if (!response || ippGetStatusCode(response) > IPP_STATUS_OK_CONFLICTING) {
    ippDelete(response);
    return nullptr;
  }
  return response;
}

// A Get-Printer-Attributes request for the printer at uri.
bool AskPrinter(http_t* http, const std::string& uri, const std::string& resource,
                PrinterInfo* info) {
  ipp_t* response =
      AskFor(http, NewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES, uri), resource, kPrinterAttributes);
  // On failure info keeps what it held before.
  if (!response) return false;
  info->makeAndModel = String(response, "printer-make-and-model");
  info->formats = Strings(response, "document-format-supported");
  info->state.state = Integer(response, "printer-state", kPrinterIdle);
  info->state.reasons = Strings(response, "printer-state-reasons");
  info->state.message = String(response, "printer-state-message");
  ippDelete(response);
  return true;
}

std::string UriOf(cups_dest_t* dest) {
  const char* uri = cupsGetOption("printer-uri-supported", dest->num_options, dest->options);
  if (uri) return uri;
  char assembled[1024];
  httpAssembleURIf(HTTP_URI_CODING_ALL, assembled, sizeof assembled, "ipp", nullptr, "localhost",
                   ippPort(), "/printers/%s", dest->name);
  return assembled;
}

// The path of a printer URI ("/printers/laser"), where its requests go.
std::string ResourceOf(const std::string& uri) {
  char scheme[32], user[256], host[256], resource[1024];
  int port = 0;
  // Results below OK are errors and fall back to the root path. Those above it are warnings, and
  // the path parsed is still used.
  if (httpSeparateURI(HTTP_URI_CODING_ALL, uri.c_str(), scheme, sizeof scheme, user, sizeof user,
                      host, sizeof host, &port, resource, sizeof resource) < HTTP_URI_STATUS_OK) {
    return "/";
  }
  return resource;
}

}  // namespace

std::string_view MediaName(paper::Size size) {
  return size == paper::Size::kA4 ? "iso_a4_210x297mm" : "na_letter_8.5x11in";
}

Destination::~Destination() { Release(); }

// Clearing the pointers makes a second call harmless and sends the next job back through Attach.
// The name, the URI and the record of an unanswered job request are left as they are.
void Destination::Release() {
  if (info_) cupsFreeDestInfo(info_);
  if (http_) httpClose(http_);
  if (dest_) cupsFreeDests(1, dest_);
  info_ = nullptr;
  http_ = nullptr;
  dest_ = nullptr;
}

// The result is empty when the request may go ahead. The watch is started last because the
// clean-up before it uses up limits of its own, and the caller's request must get the whole of
// boundMs.
Fault Destination::Ready(int boundMs) {
  if (!http_) http_ = watch_.Connect();
  if (!http_) return NoServer();
  if (!unansweredTitle_.empty() && !CancelUnansweredCreates(boundMs)) return Failed();
  watch_.Begin(boundMs);
  return {};
}

// The fault is read before the connection closes. With http_ null, the next Ready connects again,
// while WriteDocument and FinishDocument report no server. A plain refusal keeps the connection
// open.
Fault Destination::Failed() {
  Fault f = LastFault(watch_);
  if (http_ && (watch_.Stopped() || watch_.Silent())) {
    httpClose(http_);
    http_ = nullptr;
  }
  return f;
}

// Finds the jobs by name and creation time, because no id ever came back for them. A server that
// answers with an error still counts as having answered.
bool Destination::CancelUnansweredCreates(int boundMs) {
  static const char* const kNames[] = {"job-id", "job-name", "time-at-creation"};
  watch_.Begin(boundMs);
  ipp_t* request = NewRequest(IPP_OP_GET_JOBS, uri_);
  ippAddBoolean(request, IPP_TAG_OPERATION, "my-jobs", 1);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
  ipp_t* response = AskFor(http_, request, resource_, kNames);
  // The title is still in place here, so the next Ready tries again.
  if (watch_.Stopped() || watch_.Silent()) return false;
  // Asked once the server answers, whatever it says.
  const std::string title = std::move(unansweredTitle_);
  // A moved-from string has no promised content, and Ready takes a non-empty title to mean there
  // is work left.
  unansweredTitle_.clear();
  if (!response) return true;
  std::vector<int> ids;
  // Each job is a group of attributes, the groups parted by a separator.
  int id = 0;
  std::string name;
  long created = 0;
  // Closes one job's group: it notes the id if the job matches and resets the fields for the next
  // group. The cancel requests themselves come after the loop. With unansweredSince_ at 998, a job
  // of the same name created at 990 is left alone and one created at 999 is taken.
  auto cancel = [&] {
    if (id > 0 && name == title && created >= unansweredSince_) ids.push_back(id);
    id = 0;
    name.clear();
    created = 0;
  };
  for (ipp_attribute_t* a = ippFirstAttribute(response); a; a = ippNextAttribute(response)) {
    const char* attr = ippGetName(a);
    // A separator has no name. The group of operation attributes ahead of the first job also ends
    // here, and is passed over because its id is still 0.
    if (!attr) {
      cancel();
      continue;
    }
    const std::string_view n = attr;
    if (n == "job-id") id = ippGetInteger(a, 0);
    if (n == "job-name" && ippGetString(a, 0, nullptr)) name = ippGetString(a, 0, nullptr);
    if (n == "time-at-creation") created = ippGetInteger(a, 0);
  }
  // No separator follows the last job, so its group is closed by hand.
  cancel();
  ippDelete(response);
  for (int job : ids) {
    // The limit starts anew for each job, and a cancel that fails is not tried again.
    watch_.Begin(boundMs);
    cupsCancelDestJob(http_, dest_, job);
  }
  return true;
}

// A name found by ipp::LookUp returns without libcups handles. For kAskLibcups, Find and then
// QueryPrinter do the same work through libcups.
Fault Destination::Open(std::string_view name, PrinterInfo* info) {
  Release();
  wanted_ = std::string(name);
  found_ = false;
  ipp::Found found;
  switch (ipp::LookUp(name, kAnswerWithinMs, &found)) {
    case ipp::Outcome::kFound:
      name_ = found.name;
      // The URI's path waits for libcups, at the first job.
      uri_ = found.uri;
      *info = std::move(found.info);
      found_ = true;
      return {};
    case ipp::Outcome::kNoAnswer:
      return NoServer();
    case ipp::Outcome::kStopped:
      return StoppedByUser();
    case ipp::Outcome::kAskLibcups:
      break;
  }
  Fault f = Find(name);
  if (!f) f = QueryPrinter(info);
  return f;
}

// Searches by the name as it was given to Open, so an instance part or an empty name for the
// default still counts. Once dest_ is set this does nothing.
Fault Destination::Attach() {
  if (dest_) return {};
  return Find(wanted_);
}

Fault Destination::Find(std::string_view name) {
  Release();
  // "laser/duplex" is the instance duplex of laser, as lpoptions names it.
  std::string wanted(name.substr(0, name.find('/')));
  std::string instance(name.find('/') == std::string_view::npos ? ""
                                                                : name.substr(name.find('/') + 1));
  // The server must answer first: when a request of cupsGetNamedDest goes
  // unanswered, it searches the network on a connection of its own, with no
  // bound. A request for the default destination answers either way.
  if (Fault f = Ready()) return f;
  if (!watch_.Answers(http_)) return Failed();
  // The check just made used up part of its limit, so the search gets a new one.
  watch_.Begin();
  dest_ = cupsGetNamedDest(http_, wanted.empty() ? nullptr : wanted.c_str(),
                           instance.empty() ? nullptr : instance.c_str());
  if (!dest_) {
    Fault f = Failed();
    // Whatever code the request error mapped to, a destination that cannot be found is reported as
    // not ready.
    f.code = kCritNotReady;
    if (wanted.empty() && !f.stopped && f.advice.empty()) {
      f.advice = "name one with cups:NAME; " + NoSuchDestinationAdvice();
    }
    return f;
  }
  found_ = true;
  name_ = dest_->name;
  uri_ = UriOf(dest_);
  // The server libcups found the destination on, not the host its URI
  // names: a server may name itself in ways this machine cannot reach.
  resource_ = ResourceOf(uri_);
  watch_.Begin();
  info_ = cupsCopyDestInfo(http_, dest_);
  // dest_ is freed as well, because Attach takes a set dest_ to mean that info_ is there too.
  // found_ stays true: the destination exists, though its details could not be read.
  if (!info_) {
    Fault f = Failed();
    f.code = kCritNotReady;
    cupsFreeDests(1, dest_);
    dest_ = nullptr;
    return f;
  }
  return {};
}

Fault Destination::QueryPrinter(PrinterInfo* info) {
  if (Fault f = Ready()) return f;
  if (!AskPrinter(http_, uri_, resource_, info)) return Failed();
  return {};
}

// cupsAddOption may move the array and returns the new count, so both are carried from call to
// call and freed on each way out.
Fault Destination::CreateJob(const JobSettings& settings, int* jobId) {
  cups_option_t* options = nullptr;
  int count = 0;
  // The pages are drawn at the paper's size and carry their own copies.
  count = cupsAddOption("copies", "1", count, &options);
  count = cupsAddOption("number-up", "1", count, &options);
  count = cupsAddOption("sides", settings.duplex ? "two-sided-short-edge" : "one-sided", count,
                        &options);
  if (settings.format == DocumentFormat::kPdf) {
    count = cupsAddOption("print-scaling", "none", count, &options);
    count = cupsAddOption("media", std::string(MediaName(settings.media)).c_str(), count, &options);
  }
  Fault f = Attach();
  // Attach may have spent time on its own requests. Ready starts the limit again for the job
  // request.
  if (!f) f = Ready();
  if (f) {
    cupsFreeOptions(count, options);
    return f;
  }
  // Taken before the request goes out, so that a job the server makes late is not older than this.
  const long asked = static_cast<long>(std::time(nullptr));
  ipp_status_t status =
      cupsCreateDestJob(http_, dest_, info_, jobId, settings.title.c_str(), count, options);
  cupsFreeOptions(count, options);
  // A success status without a job id is no use to the later calls, so it counts as a failure.
  if (status <= IPP_STATUS_OK_CONFLICTING && *jobId > 0) return {};
  if (watch_.Stopped() || watch_.Silent()) {
    // The server may still make the job once it reads the request.
    unansweredTitle_ = settings.title;
    // Two seconds of slack for a server clock slightly behind this one: asked at 1000, jobs
    // stamped 998 or later match.
    unansweredSince_ = asked - 2;
  }
  return Failed();
}

Fault Destination::StartDocument(int jobId, const JobSettings& settings) {
  std::string format(MimeType(settings.format));
  if (Fault f = Ready()) return f;
  // The final 1 marks this as the job's last document. CONTINUE means the server is ready for the
  // data.
  if (cupsStartDestDocument(http_, dest_, info_, jobId, settings.title.c_str(), format.c_str(), 0,
                            nullptr, 1) != HTTP_STATUS_CONTINUE) {
    return Failed();
  }
  return {};
}

// Does not call Ready, which could open a new connection in the middle of a document.
Fault Destination::WriteDocument(std::string_view bytes) {
  if (bytes.empty()) return {};
  // The document goes on the connection it was started on.
  if (!http_) return NoServer();
  // Each block has its own limit, so a long document may take longer in total.
  watch_.Begin();
  if (cupsWriteRequestData(http_, bytes.data(), bytes.size()) != HTTP_STATUS_CONTINUE) {
    Fault f = Failed();
    f.code = kCritWriteFault;
    return f;
  }
  return {};
}

Fault Destination::FinishDocument() {
  if (!http_) return NoServer();
  watch_.Begin();
  if (cupsFinishDestDocument(http_, dest_, info_) > IPP_STATUS_OK_CONFLICTING) return Failed();
  return {};
}

// job is filled only after a good answer. A reply without job-state reads as pending.
Fault Destination::QueryJob(int jobId, JobState* job) {
  if (Fault f = Ready()) return f;
  ipp_t* response =
      AskFor(http_, NewRequest(IPP_OP_GET_JOB_ATTRIBUTES, uri_, jobId), resource_, kJobAttributes);
  if (!response) return Failed();
  job->state = Integer(response, "job-state", kJobPending);
  job->reasons = Strings(response, "job-state-reasons");
  job->message = String(response, "job-state-message");
  job->printerMessage = String(response, "job-printer-state-message");
  ippDelete(response);
  return {};
}

void Destination::CancelJob(int jobId, bool atTheEnd) {
  // No job was made before libcups was.
  if (!dest_) return;
  // Ready must run before the jobId test: it is what cancels the unanswered job requests, also
  // when jobId is 0.
  if (Ready(atTheEnd ? kAnswerAtTheEndWithinMs : kAnswerWithinMs) || jobId <= 0) return;
  // The fault is dropped; Failed is called to close a connection that went unanswered.
  if (cupsCancelDestJob(http_, dest_, jobId) > IPP_STATUS_OK_CONFLICTING) Failed();
}

Fault Destination::RestartJob(int jobId) {
  if (Fault f = Ready()) return f;
  ipp_t* request = NewRequest(IPP_OP_RESTART_JOB, uri_, jobId);
  // The reply holds nothing that is needed, so it is freed at once and the outcome is taken from
  // cupsLastError.
  ippDelete(cupsDoRequest(http_, request, resource_.c_str()));
  if (cupsLastError() > IPP_STATUS_OK_CONFLICTING) return Failed();
  return {};
}

// Works on a connection and watch of its own, apart from any Destination. Entries are added to the
// end of list, which is not cleared first.
bool ListDestinations(std::vector<DestinationSummary>* list, std::string* error) {
  if (!LibraryLoaded(error)) return false;
  ServerWatch watch;
  http_t* server = watch.Connect();
  if (!server) {
    *error = NoAnswerReason() + "; " + NoAnswerAdvice();
    return false;
  }
  // cupsGetDests2 makes several requests, each with the whole bound.
  if (!watch.Answers(server)) {
    const Fault f = LastFault(watch);
    *error = f.reason + (f.advice.empty() ? "" : "; " + f.advice);
    httpClose(server);
    return false;
  }
  cups_dest_t* dests = nullptr;
  watch.Begin();
  int count = cupsGetDests2(server, &dests);
  // No destinations at all is not an error: NOT_FOUND with a count of 0 gives an empty list and
  // true.
  if (count == 0 && cupsLastError() > IPP_STATUS_OK_CONFLICTING &&
      cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) {
    const Fault f = LastFault(watch);
    *error = f.reason + (f.advice.empty() ? "" : "; " + f.advice);
    httpClose(server);
    return false;
  }
  bool answers = true;
  for (int i = 0; i < count; ++i) {
    DestinationSummary line;
    line.name = dests[i].name;
    if (dests[i].instance) line.name += std::string("/") + dests[i].instance;
    line.isDefault = dests[i].is_default;
    const std::string uri = UriOf(&dests[i]);
    watch.Begin();
    // Once the server has gone silent, the rest are not asked.
    line.reachable = answers && AskPrinter(server, uri, ResourceOf(uri), &line.info);
    // Once false this stays false, so one silent request costs a single limit and not one per
    // printer left.
    answers = answers && !watch.Silent() && !watch.Stopped();
    if (!line.reachable) {
      // answers was updated just above, so the printer that met the silence gets the no-answer
      // reason too, while one that was refused shows CUPS's own message. Either way it is still
      // listed.
      line.info.state.message = answers ? cupsLastErrorString() : NoAnswerReason();
    }
    list->push_back(std::move(line));
  }
  cupsFreeDests(count, dests);
  httpClose(server);
  return true;
}

}  // namespace cups
