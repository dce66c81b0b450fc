// The look-up at start-up without libcups: one IPP request of the program's
// own (Get-Printer-Attributes, or CUPS-Get-Default for the default
// destination) over HTTP/1.1 to the server libcups would use, so that the
// job form is drawn before libcups and the thirty libraries behind it are
// loaded. Wherever libcups could find something else (an instance, lpoptions,
// encryption, a server name of another form, any answer but a plain
// success), the look-up says so and the caller asks libcups instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cups/cups_destination.h"

namespace cups::ipp {

// Where libcups would connect: its local socket, or host and port.
struct Server {
  std::string socketPath;  // set for a local socket
  std::string host;        // without brackets for an IPv6 address
  int port = 631;
};

// What decides the server and the user, as libcups reads them.
struct ClientSettings {
  const char* serverEnv = nullptr;      // CUPS_SERVER
  const char* portEnv = nullptr;        // IPP_PORT
  const char* encryptionEnv = nullptr;  // CUPS_ENCRYPTION
  const char* userEnv = nullptr;        // CUPS_USER
  std::string userConf;                 // ~/.cups/client.conf
  std::string systemConf;               // client.conf in CUPS_SERVERROOT or /etc/cups
  bool defaultSocket = false;           // /run/cups/cups.sock can be read
};

// The server and requesting user of these settings; false when libcups
// could connect in a way of its own (encryption, a server name this cannot
// read).
bool ResolveServer(const ClientSettings& settings, Server* server, std::string* user);

// True when lpoptions text says anything of the destination NAME (a Dest
// or Default line, of it or of an instance), or, for an empty name, names
// a default: libcups would read it there.
bool LpoptionsSpeakOf(std::string_view lpoptions, std::string_view name);

// One attribute of a response: its first value's tag and every value.
struct Attribute {
  std::string name;
  struct Value {
    uint8_t tag = 0;
    std::string bytes;
  };
  std::vector<Value> values;
};

struct Response {
  int status = 0;
  uint32_t requestId = 0;
  std::vector<Attribute> attributes;  // in order, every group, no collection members
};

// The request for the printer at uri (CUPS-Get-Default with an empty uri),
// asking for what the job form needs.
std::string EncodePrinterRequest(std::string_view uri, std::string_view user, uint32_t requestId);

// Reads an application/ipp response; false with why when it is malformed
// (truncated, lengths past the end, a collection left open, ...).
bool ParseResponse(std::string_view body, Response* response, std::string* why);

// The string values of the first attribute called name (texts, names,
// keywords, URIs, ...; values of other kinds are skipped).
std::vector<std::string> Strings(const Response& response, std::string_view name);
// The first value of the first enum attribute called name, or fallback.
int Enum(const Response& response, std::string_view name, int fallback);

// An HTTP/1.1 POST of an application/ipp body.
std::string HttpPost(std::string_view host, std::string_view resource, std::string_view body);

enum class HttpRead { kMore, kDone, kBad };
// Reads an HTTP response as far as it has come (closed: the server closed
// the connection after it): its status and body (Content-Length, chunked,
// or to the close), or kBad with why.
HttpRead ParseHttpResponse(std::string_view raw, bool closed, int* status, std::string* body,
                           std::string* why);

// The printer found, in the words libcups would have found it.
struct Found {
  std::string name;
  std::string uri;  // printer-uri-supported
  PrinterInfo info;
};

enum class Outcome {
  kFound,
  kNoAnswer,  // refused, or silent for the whole bound
  kStopped,   // Esc
  kAskLibcups,
};

// Looks NAME up (empty: the default destination), within boundMs of silence.
Outcome LookUp(std::string_view name, int boundMs, Found* found);

}  // namespace cups::ipp
