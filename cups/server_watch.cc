#include "cups/server_watch.h"

#include <cups/cups.h>
#include <sys/socket.h>

#include "platform/clock.h"
#include "sink/printer.h"

namespace cups {
namespace {

// The server is asked this often whether it has answered, and the keyboard
// looked at as often.
constexpr double kLookEverySeconds = 0.1;
constexpr int64_t kLookEveryMs = 100;

}  // namespace

http_t* ServerWatch::Connect() {
  Begin();
  http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              kAnswerWithinMs, nullptr);
  if (http) httpSetTimeout(http, kLookEverySeconds, OnSilence, this);
  return http;
}

bool ServerWatch::Answers(http_t* http) {
  Begin();
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
  static const char* const kName[] = {"printer-name"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr,
                kName);
  ippDelete(cupsDoRequest(http, request, "/"));
  return !stopped_ && !silent_;
}

void ServerWatch::Begin(int boundMs) {
  boundMs_ = boundMs;
  silentSinceMs_ = lastLookMs_ = MonotonicMs();
  stopped_ = silent_ = false;
}

int ServerWatch::OnSilence(http_t*, void* data) {
  ServerWatch& watch = *static_cast<ServerWatch*>(data);
  const int64_t now = MonotonicMs();
  // libcups calls back after each silent look; a longer gap since the last
  // call means the server spoke in between.
  if (now - watch.lastLookMs_ > 2 * kLookEveryMs) watch.silentSinceMs_ = now - kLookEveryMs;
  watch.lastLookMs_ = now;
  if (printer::UserStopsWaiting()) {
    watch.stopped_ = true;
    return 0;
  }
  if (now - watch.silentSinceMs_ >= watch.boundMs_) {
    watch.silent_ = true;
    return 0;
  }
  return 1;
}

std::string ServerName() {
  std::string server = cupsServer();
  if (!server.starts_with("/")) server += ":" + std::to_string(ippPort());
  return server;
}

std::string NoAnswerReason() { return "the CUPS server " + ServerName() + " does not answer"; }

std::string NoAnswerAdvice() {
  return "start it (sudo systemctl start cups), or name one that runs with "
         "CUPS_SERVER=HOST:PORT";
}

std::string NoSuchDestinationAdvice() { return "quirette --printers lists the destinations"; }

}  // namespace cups
