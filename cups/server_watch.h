// A bound on every request to the CUPS server: a server that stops
// answering (stopped, hung, gone from the network) is a fault after a few
// seconds of silence, never a frozen screen. While a request is outstanding
// the keyboard is looked at (printer::UserStopsWaiting), so Esc stops it.
#pragma once

#include <cstdint>
#include <string>

typedef struct _http_s http_t;

namespace cups {

// How long the server may stay silent in one request before it counts as
// not answering.
constexpr int kAnswerWithinMs = 4000;
// The same for a request made while the run ends (cancelling a stopped job):
// the user is not kept long for a server that has gone silent.
constexpr int kAnswerAtTheEndWithinMs = 2000;

class ServerWatch {
 public:
  // Connects to the server libcups finds (CUPS_SERVER, client.conf, this
  // machine), within the bound; every request on the connection is watched
  // by this. nullptr when nothing answers.
  http_t* Connect();
  // Asks the server on http a question any server answers (its default
  // destination); false when it does not answer in time or Esc stopped it.
  bool Answers(http_t* http);
  // A request begins, to be answered within boundMs: what the last one met
  // is forgotten.
  void Begin(int boundMs = kAnswerWithinMs);
  // The last request ended early: Esc was pressed, or the server was silent
  // for the whole bound.
  bool Stopped() const { return stopped_; }
  bool Silent() const { return silent_; }

 private:
  static int OnSilence(http_t* http, void* watch);

  int64_t silentSinceMs_ = 0;
  int64_t lastLookMs_ = 0;
  int boundMs_ = kAnswerWithinMs;
  bool stopped_ = false;
  bool silent_ = false;
};

// The server libcups talks to: host and port, or its local socket.
std::string ServerName();
// "the CUPS server HOST:PORT does not answer".
std::string NoAnswerReason();
// What a user can do about a server that does not answer.
std::string NoAnswerAdvice();
// What a user can do about a destination the server does not know.
std::string NoSuchDestinationAdvice();

}  // namespace cups
