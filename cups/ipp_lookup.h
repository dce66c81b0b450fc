// The look-up at start-up without libcups: one IPP request of the program's
// own (Get-Printer-Attributes, or CUPS-Get-Default for the default
// destination) over HTTP/1.1 to the server libcups would use, so that the
// job form is drawn before libcups and the thirty libraries behind it are
// loaded. Wherever libcups could find something else (an instance, lpoptions
// lines on the destination, encryption, a server name of another form, any
// answer but a plain success), the look-up says so and the caller asks
// libcups instead.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cups/cups_destination.h"
#include "cups/ipp_http.h"

namespace cups::ipp {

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
