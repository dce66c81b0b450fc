// One HTTP/1.1 exchange with a CUPS server, on its local socket or over
// TCP, watched as every request to the server is (cups/server_watch.h):
// silence for the whole bound is no answer, and Esc stops it.
#pragma once

#include <string>
#include <string_view>

namespace cups::ipp {

// Where libcups would connect: its local socket, or host and port.
struct Server {
  std::string socketPath;  // set for a local socket
  std::string host;        // without brackets for an IPv6 address
  int port = 631;
};

// An HTTP/1.1 POST of an application/ipp body.
std::string HttpPost(std::string_view host, std::string_view resource, std::string_view body);

enum class HttpRead { kMore, kDone, kBad };
// Reads an HTTP response as far as it has come (closed: the server closed
// the connection after it): its status and body (Content-Length, chunked,
// or to the close), or kBad with why.
HttpRead ParseHttpResponse(std::string_view raw, bool closed, int* status, std::string* body,
                           std::string* why);

enum class Exchanged {
  kAnswered,
  kNoAnswer,  // refused, nothing listens there, or silent for the whole bound
  kStopped,   // Esc
  kFailed,    // an answer that is no HTTP, cut short, or too large
};

// Sends request and reads the whole answer; the silence counts from the
// connection and from each byte that arrives.
Exchanged Exchange(const Server& server, const std::string& request, int boundMs, int* status,
                   std::string* body);

// Header and client.conf words without the blanks around them.
std::string_view TrimBlanks(std::string_view s);
// One to five decimal digits.
bool AllDigits(std::string_view s);

}  // namespace cups::ipp
