/*
 * Asks a CUPS server about one printer with a single IPP request, and gives up in favour of
 * libcups wherever the two might differ. LookUp first rules out names and settings that it does
 * not handle, then lets ResolveServer pick server and user from the environment and the
 * client.conf texts. The encoded request goes through Exchange, and the decoded answer fills
 * Found. Most helpers return false or an empty string for what they cannot read, and LookUp turns
 * a false into kAskLibcups rather than an error.
 */
#include "cups/ipp_lookup.h"

#include <pwd.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cups/ipp_http.h"
#include "cups/ipp_message.h"
#include "platform/ascii.h"

namespace cups::ipp {
namespace {

// successful-ok-conflicting-attributes: anything above is a failure.
constexpr int kLastSuccess = 0x0002;
constexpr int kHttpOk = 200;

// The value of a directive in client.conf text; the last one counts.
bool Directive(const std::string& conf, std::string_view key, std::string* value) {
  bool found = false;
  std::istringstream lines(conf);
  std::string line;
  while (std::getline(lines, line)) {
    std::string_view l = TrimBlanks(line);
    if (l.empty() || l.front() == '#') continue;
    const std::size_t space = l.find_first_of(" \t");
    // Without a blank, space is npos and the whole line is the keyword. A bare "ServerName" thus
    // counts as found, with an empty value.
    if (UpperAscii(l.substr(0, space)) != UpperAscii(key)) continue;
    *value = std::string(space == std::string_view::npos ? "" : TrimBlanks(l.substr(space)));
    found = true;
  }
  return found;
}

// The host ends up in the Host field as it stands. As '/' is not allowed, "host/version=1.1" is
// refused here.
bool PlainHost(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// "host", "host:port", "[v6]", "[v6]:port" or a socket path; false for any
// other form (libcups reads "host/version=1.1", "~/socket", ...).
bool ReadServerName(std::string_view name, Server* server, bool* hasPort) {
  *hasPort = false;
  if (name.starts_with('/')) {
    server->socketPath = std::string(name);
    // One byte of sun_path is kept for the closing NUL, so a path that just fills it is refused
    // too.
    return name.size() < sizeof(sockaddr_un{}.sun_path);
  }
  std::string_view host = name, port;
  // The brackets keep the colons of the address apart from the one before the port: "[::1]:631"
  // gives host "::1" and port "631".
  if (name.starts_with('[')) {
    const std::size_t close = name.find(']');
    if (close == std::string_view::npos) return false;
    host = name.substr(1, close - 1);
    std::string_view rest = name.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) return false;
    if (!rest.empty()) port = rest.substr(1);
    for (char c : host) {
      const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
                      c == ':' || c == '.';
      if (!ok) return false;
    }
    if (host.empty()) return false;
  } else {
    // Cuts at the first colon, so an IPv6 address without brackets fails: "::1" leaves an empty
    // host, which PlainHost refuses.
    const std::size_t colon = name.find(':');
    if (colon != std::string_view::npos) {
      host = name.substr(0, colon);
      port = name.substr(colon + 1);
    }
    if (!PlainHost(host)) return false;
  }
  // The second test catches "host:", whose empty port would otherwise pass for no port at all;
  // AllDigits then refuses it.
  if (!port.empty() || name.ends_with(':')) {
    if (!AllDigits(port) || std::atoi(std::string(port).c_str()) <= 0 ||
        std::atoi(std::string(port).c_str()) > 65535) {
      return false;
    }
    server->port = std::atoi(std::string(port).c_str());
    *hasPort = true;
  }
  server->host = std::string(host);
  return true;
}

// A file that cannot be opened gives an empty text, which the readers take as one without
// settings.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string ServerRoot() {
  const char* root = std::getenv("CUPS_SERVERROOT");
  return root && *root ? root : "/etc/cups";
}

// Empty when HOME is unset or empty. Callers must then skip the user's files, or the path would
// begin at "/.cups".
std::string HomeDir() {
  const char* home = std::getenv("HOME");
  return home && *home ? home : "";
}

// A destination name that goes into the request line as it is.
bool PlainName(std::string_view name) {
  if (name.empty() || name.size() > 127) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == '_' || c == '~' || c == '+' || c == '@';
    if (!ok) return false;
  }
  return true;
}

// The settings of this process, as libcups would read them.
ClientSettings OwnSettings() {
  ClientSettings s;
  s.serverEnv = std::getenv("CUPS_SERVER");
  s.portEnv = std::getenv("IPP_PORT");
  s.encryptionEnv = std::getenv("CUPS_ENCRYPTION");
  s.userEnv = std::getenv("CUPS_USER");
  if (!HomeDir().empty()) s.userConf = ReadFile(HomeDir() + "/.cups/client.conf");
  s.systemConf = ReadFile(ServerRoot() + "/client.conf");
  s.defaultSocket = ::access("/run/cups/cups.sock", R_OK) == 0;
  return s;
}

// The lpoptions files libcups reads, the machine's and the user's.
std::string Lpoptions() {
  std::string text = ReadFile(ServerRoot() + "/lpoptions");
  // The line break keeps the last line of the first file from running into the first line of the
  // second when that file ends without one.
  if (!HomeDir().empty()) text += "\n" + ReadFile(HomeDir() + "/.cups/lpoptions");
  return text;
}

}  // namespace

// On false, server may be partly filled and must not be used. The settings come in as an argument,
// so the result depends on the process itself just for the fallback user name.
bool ResolveServer(const ClientSettings& settings, Server* server, std::string* user) {
  *server = Server{};
  // The user's client.conf over the machine's, the environment over both.
  auto setting = [&](const char* env, std::string_view key, std::string* value) {
    // An empty variable counts as unset. An empty directive does not: it hides the machine's line,
    // and the callers below then take their default.
    if (env && *env) {
      *value = env;
      return true;
    }
    return Directive(settings.userConf, key, value) || Directive(settings.systemConf, key, value);
  };
  std::string encryption;
  if (setting(settings.encryptionEnv, "Encryption", &encryption)) {
    const std::string e = UpperAscii(encryption);
    // Any other word, such as Required, may call for TLS, which Exchange does not speak. Without a
    // setting the look-up goes on in plain HTTP.
    if (e != "IFREQUESTED" && e != "NEVER") return false;
  }
  std::string name;
  if (!setting(settings.serverEnv, "ServerName", &name) || name.empty()) {
    name = settings.defaultSocket ? "/run/cups/cups.sock" : "localhost";
  }
  bool hasPort = false;
  if (!ReadServerName(name, server, &hasPort)) return false;
  // A port in the server name wins: "host:8631" stays at 8631 whatever IPP_PORT says. For a socket
  // path the port is set but not used to connect.
  if (!hasPort && settings.portEnv && *settings.portEnv) {
    if (!AllDigits(settings.portEnv) || std::atoi(settings.portEnv) <= 0 ||
        std::atoi(settings.portEnv) > 65535) {
      return false;
    }
    server->port = std::atoi(settings.portEnv);
  }
  if (!setting(settings.userEnv, "User", user) || user->empty()) {
    const passwd* pw = ::getpwuid(::getuid());
    *user = pw && pw->pw_name ? pw->pw_name : "anonymous";
  }
  return true;
}

bool LpoptionsSpeakOf(std::string_view lpoptions, std::string_view name) {
  std::istringstream lines{std::string(lpoptions)};
  std::string line;
  while (std::getline(lines, line)) {
    std::string_view l = TrimBlanks(line);
    const std::size_t space = l.find_first_of(" \t");
    if (space == std::string_view::npos) continue;
    const std::string keyword = UpperAscii(l.substr(0, space));
    if (keyword != "DEST" && keyword != "DEFAULT") continue;
    std::string_view dest = TrimBlanks(l.substr(space));
    // Cuts off an instance and the options, so "Dest laser/draft sides=one-sided" speaks of laser.
    dest = dest.substr(0, dest.find_first_of(" \t/"));
    // For an empty name just a Default line counts. For a given name either keyword does, without
    // regard to case.
    if (name.empty() ? keyword == "DEFAULT" : UpperAscii(dest) == UpperAscii(name)) return true;
  }
  return false;
}

// found is written only on kFound; on the other outcomes it keeps what the caller put there.
Outcome LookUp(std::string_view name, int boundMs, Found* found) {
  // An instance, lpoptions and the environment's default are libcups's to read.
  if (name.find('/') != std::string_view::npos || LpoptionsSpeakOf(Lpoptions(), name)) {
    return Outcome::kAskLibcups;
  }
  // Being set is enough, even to an empty value: the choice is then left to libcups.
  if (name.empty() && (std::getenv("LPDEST") || std::getenv("PRINTER")))
    return Outcome::kAskLibcups;
  if (!name.empty() && !PlainName(name)) return Outcome::kAskLibcups;
  Server server;
  std::string user;
  if (!ResolveServer(OwnSettings(), &server, &user)) return Outcome::kAskLibcups;
  // An IPv6 address gets back the brackets that ReadServerName took off, as its colons would
  // otherwise blur into the port.
  const std::string host = !server.socketPath.empty() ? std::string("localhost")
                           : server.host.find(':') != std::string::npos
                               ? "[" + server.host + "]:" + std::to_string(server.port)
                               : server.host + ":" + std::to_string(server.port);
  const std::string resource = name.empty() ? "/" : "/printers/" + std::string(name);
  // The URI names localhost whichever server is asked; an empty one goes with the request for the
  // default destination.
  const std::string uri = name.empty() ? "" : "ipp://localhost" + resource;
  const uint32_t requestId = 1;
  int status = 0;
  std::string body;
  const Exchanged e =
      Exchange(server, HttpPost(host, resource, EncodePrinterRequest(uri, user, requestId)),
               boundMs, &status, &body);
  // Silence and Esc are final results for the caller. kFailed is not: the server did something
  // unexpected, so libcups gets its turn.
  if (e == Exchanged::kNoAnswer) return Outcome::kNoAnswer;
  if (e == Exchanged::kStopped) return Outcome::kStopped;
  if (e != Exchanged::kAnswered) return Outcome::kAskLibcups;
  Response response;
  std::string why;
  // The order matters: response.status and requestId mean something only after ParseResponse has
  // succeeded.
  if (status != kHttpOk || !ParseResponse(body, &response, &why) ||
      response.status > kLastSuccess || response.requestId != requestId) {
    return Outcome::kAskLibcups;
  }
  const std::vector<std::string> names = Strings(response, "printer-name");
  const std::vector<std::string> uris = Strings(response, "printer-uri-supported");
  // A default destination the answer does not name is libcups's to find.
  if (names.empty() || uris.empty()) return Outcome::kAskLibcups;
  found->name = names.front();
  found->uri = uris.front();
  found->info.makeAndModel = [&] {
    std::vector<std::string> v = Strings(response, "printer-make-and-model");
    return v.empty() ? std::string() : v.front();
  }();
  found->info.formats = Strings(response, "document-format-supported");
  found->info.state.state = Enum(response, "printer-state", kPrinterIdle);
  found->info.state.reasons = Strings(response, "printer-state-reasons");
  const std::vector<std::string> message = Strings(response, "printer-state-message");
  // The message may be absent, and front() on an empty vector is undefined.
  found->info.state.message = message.empty() ? std::string() : message.front();
  return Outcome::kFound;
}

}  // namespace cups::ipp
