#include "cups/ipp_lookup.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/clock.h"
#include "sink/printer.h"

namespace cups::ipp {
namespace {

// IPP's tags and operations (RFC 8010, RFC 8011, CUPS's own).
constexpr uint8_t kTagOperation = 0x01;
constexpr uint8_t kTagEnd = 0x03;
constexpr uint8_t kTagInteger = 0x21;
constexpr uint8_t kTagBoolean = 0x22;
constexpr uint8_t kTagEnum = 0x23;
constexpr uint8_t kTagBeginCollection = 0x34;
constexpr uint8_t kTagTextWithLanguage = 0x35;
constexpr uint8_t kTagNameWithLanguage = 0x36;
constexpr uint8_t kTagEndCollection = 0x37;
constexpr uint8_t kTagText = 0x41;
constexpr uint8_t kTagName = 0x42;
constexpr uint8_t kTagKeyword = 0x44;
constexpr uint8_t kTagUri = 0x45;
constexpr uint8_t kTagCharset = 0x47;
constexpr uint8_t kTagLanguage = 0x48;
constexpr uint8_t kTagMimeType = 0x49;
constexpr uint8_t kTagExtension = 0x7f;
constexpr uint16_t kOpGetPrinterAttributes = 0x000b;
constexpr uint16_t kOpCupsGetDefault = 0x4001;
// successful-ok-conflicting-attributes: anything above is a failure.
constexpr int kLastSuccess = 0x0002;
constexpr int kHttpOk = 200;

// An answer larger than this is no answer to these questions.
constexpr std::size_t kMostBytes = 1 << 20;
constexpr int kLookEveryMs = 100;

// What the job form needs; printer-name and printer-uri-supported name the
// destination as libcups would.
constexpr std::string_view kAsked[] = {"printer-name",
                                       "printer-uri-supported",
                                       "printer-make-and-model",
                                       "document-format-supported",
                                       "printer-state",
                                       "printer-state-reasons",
                                       "printer-state-message"};

bool IsString(uint8_t tag) {
  return tag == kTagTextWithLanguage || tag == kTagNameWithLanguage ||
         (tag >= kTagText && tag <= kTagMimeType);
}

// Values that may stand in one 1setOf, as libcups reads them.
bool SameKind(uint8_t a, uint8_t b) {
  auto base = [](uint8_t t) {
    return t == kTagTextWithLanguage ? kTagText : t == kTagNameWithLanguage ? kTagName : t;
  };
  return base(a) == base(b);
}

uint16_t Get16(std::string_view s, std::size_t at) {
  return static_cast<uint16_t>((static_cast<uint8_t>(s[at]) << 8) | static_cast<uint8_t>(s[at + 1]));
}

void Put16(std::string* out, unsigned v) {
  out->push_back(static_cast<char>((v >> 8) & 0xff));
  out->push_back(static_cast<char>(v & 0xff));
}

void PutAttribute(std::string* out, uint8_t tag, std::string_view name, std::string_view value) {
  out->push_back(static_cast<char>(tag));
  Put16(out, static_cast<unsigned>(name.size()));
  out->append(name);
  Put16(out, static_cast<unsigned>(value.size()));
  out->append(value);
}

// The text of a text- or nameWithLanguage value: language, then text, each
// with its length. Empty when the lengths do not fit.
bool TextOfLanguageValue(std::string_view value, std::string_view* text) {
  if (value.size() < 2) return false;
  const std::size_t lang = Get16(value, 0);
  if (value.size() < 2 + lang + 2) return false;
  const std::size_t len = Get16(value, 2 + lang);
  if (value.size() != 2 + lang + 2 + len) return false;
  *text = value.substr(4 + lang, len);
  return true;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The value of a directive in client.conf text; the last one counts.
bool Directive(const std::string& conf, std::string_view key, std::string* value) {
  bool found = false;
  std::istringstream lines(conf);
  std::string line;
  while (std::getline(lines, line)) {
    std::string_view l = Trim(line);
    if (l.empty() || l.front() == '#') continue;
    const std::size_t space = l.find_first_of(" \t");
    if (Lower(l.substr(0, space)) != Lower(key)) continue;
    *value = std::string(space == std::string_view::npos ? "" : Trim(l.substr(space)));
    found = true;
  }
  return found;
}

bool AllDigits(std::string_view s) {
  if (s.empty() || s.size() > 5) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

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
    return name.size() < sizeof(sockaddr_un{}.sun_path);
  }
  std::string_view host = name, port;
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
    const std::size_t colon = name.find(':');
    if (colon != std::string_view::npos) {
      host = name.substr(0, colon);
      port = name.substr(colon + 1);
    }
    if (!PlainHost(host)) return false;
  }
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

// Closes the descriptor it holds when it goes.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Waits for events on fd in looks of kLookEveryMs, the keyboard looked at
// after each silent one; the silence counts from *since.
enum class Wait { kReady, kSilent, kStopped, kError };
Wait WaitFor(int fd, short events, int boundMs, int64_t since) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, kLookEveryMs);
    if (n < 0 && errno != EINTR) return Wait::kError;
    if (n > 0) return Wait::kReady;
    if (printer::UserStopsWaiting()) return Wait::kStopped;
    if (MonotonicMs() - since >= boundMs) return Wait::kSilent;
  }
}

Outcome Fail(Wait w) {
  return w == Wait::kStopped ? Outcome::kStopped
         : w == Wait::kSilent ? Outcome::kNoAnswer
                              : Outcome::kAskLibcups;
}

// Connects within the bound; kFound for a connection in *fd, kNoAnswer when
// nothing listens there.
Outcome Connect(const Server& server, int boundMs, int* fd) {
  std::vector<std::pair<sockaddr_storage, socklen_t>> addresses;
  if (!server.socketPath.empty()) {
    sockaddr_storage a{};
    auto* un = reinterpret_cast<sockaddr_un*>(&a);
    un->sun_family = AF_UNIX;
    server.socketPath.copy(un->sun_path, sizeof un->sun_path - 1);
    addresses.emplace_back(a, static_cast<socklen_t>(sizeof(sockaddr_un)));
  } else {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(server.host.c_str(), std::to_string(server.port).c_str(), &hints, &list) != 0) {
      return Outcome::kAskLibcups;
    }
    for (addrinfo* i = list; i; i = i->ai_next) {
      sockaddr_storage a{};
      std::memcpy(&a, i->ai_addr, i->ai_addrlen);
      addresses.emplace_back(a, i->ai_addrlen);
    }
    ::freeaddrinfo(list);
  }
  const int64_t since = MonotonicMs();
  for (auto& [address, length] : addresses) {
    const int s = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) continue;
    Socket sock(s);
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), length) != 0) {
      if (errno != EINPROGRESS) continue;
      const Wait w = WaitFor(s, POLLOUT, boundMs, since);
      if (w != Wait::kReady) return Fail(w);
      int error = 0;
      socklen_t size = sizeof error;
      if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) continue;
    }
    *fd = sock.Release();
    return Outcome::kFound;
  }
  // Refused (or no such socket) at every address: libcups says the server
  // does not answer.
  return Outcome::kNoAnswer;
}

// One request and its whole answer; the silence counts from each byte
// that arrives.
Outcome Exchange(const Server& server, const std::string& request, int boundMs, int* status,
                 std::string* body) {
  int fd = -1;
  if (Outcome o = Connect(server, boundMs, &fd); o != Outcome::kFound) return o;
  Socket sock(fd);
  int64_t since = MonotonicMs();
  for (std::size_t sent = 0; sent < request.size();) {
    const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      since = MonotonicMs();
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      return Outcome::kAskLibcups;
    }
    const Wait w = WaitFor(fd, POLLOUT, boundMs, since);
    if (w != Wait::kReady) return Fail(w);
  }
  std::string raw;
  char buffer[16384];
  for (;;) {
    const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
      const Wait w = WaitFor(fd, POLLIN, boundMs, since);
      if (w != Wait::kReady) return Fail(w);
      continue;
    }
    if (n < 0) return Outcome::kAskLibcups;
    if (n > 0) {
      raw.append(buffer, static_cast<std::size_t>(n));
      since = MonotonicMs();
      if (raw.size() > kMostBytes) return Outcome::kAskLibcups;
    }
    std::string why;
    const HttpRead r = ParseHttpResponse(raw, n == 0, status, body, &why);
    if (r == HttpRead::kDone) return Outcome::kFound;
    if (r == HttpRead::kBad) return Outcome::kAskLibcups;
  }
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
  if (!HomeDir().empty()) text += "\n" + ReadFile(HomeDir() + "/.cups/lpoptions");
  return text;
}

}  // namespace

bool ResolveServer(const ClientSettings& settings, Server* server, std::string* user) {
  *server = Server{};
  // The user's client.conf over the machine's, the environment over both.
  auto setting = [&](const char* env, std::string_view key, std::string* value) {
    if (env && *env) {
      *value = env;
      return true;
    }
    return Directive(settings.userConf, key, value) || Directive(settings.systemConf, key, value);
  };
  std::string encryption;
  if (setting(settings.encryptionEnv, "Encryption", &encryption)) {
    const std::string e = Lower(encryption);
    if (e != "ifrequested" && e != "never") return false;
  }
  std::string name;
  if (!setting(settings.serverEnv, "ServerName", &name) || name.empty()) {
    name = settings.defaultSocket ? "/run/cups/cups.sock" : "localhost";
  }
  bool hasPort = false;
  if (!ReadServerName(name, server, &hasPort)) return false;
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
    std::string_view l = Trim(line);
    const std::size_t space = l.find_first_of(" \t");
    if (space == std::string_view::npos) continue;
    const std::string keyword = Lower(l.substr(0, space));
    if (keyword != "dest" && keyword != "default") continue;
    std::string_view dest = Trim(l.substr(space));
    dest = dest.substr(0, dest.find_first_of(" \t/"));
    if (name.empty() ? keyword == "default" : Lower(dest) == Lower(name)) return true;
  }
  return false;
}

std::string EncodePrinterRequest(std::string_view uri, std::string_view user, uint32_t requestId) {
  std::string out;
  out.push_back(2);  // IPP 2.0, as libcups asks
  out.push_back(0);
  Put16(&out, uri.empty() ? kOpCupsGetDefault : kOpGetPrinterAttributes);
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((requestId >> shift) & 0xff));
  out.push_back(static_cast<char>(kTagOperation));
  PutAttribute(&out, kTagCharset, "attributes-charset", "utf-8");
  PutAttribute(&out, kTagLanguage, "attributes-natural-language", "en");
  if (!uri.empty()) PutAttribute(&out, kTagUri, "printer-uri", uri);
  PutAttribute(&out, kTagName, "requesting-user-name", user);
  bool first = true;
  for (std::string_view name : kAsked) {
    PutAttribute(&out, kTagKeyword, first ? "requested-attributes" : "", name);
    first = false;
  }
  out.push_back(static_cast<char>(kTagEnd));
  return out;
}

bool ParseResponse(std::string_view body, Response* response, std::string* why) {
  *response = Response{};
  if (body.size() < 8) {
    *why = "the answer is shorter than an IPP header";
    return false;
  }
  if (body[0] < 1 || body[0] > 2) {
    *why = "the answer is of IPP version " + std::to_string(static_cast<uint8_t>(body[0]));
    return false;
  }
  response->status = Get16(body, 2);
  response->requestId = (static_cast<uint32_t>(Get16(body, 4)) << 16) | Get16(body, 6);
  std::size_t at = 8;
  int depth = 0;  // inside this many collections
  bool inAttribute = false;
  while (at < body.size()) {
    const uint8_t tag = static_cast<uint8_t>(body[at++]);
    if (tag == kTagEnd) {
      if (depth > 0) {
        *why = "a collection is left open";
        return false;
      }
      return true;
    }
    if (tag < 0x10) {
      if (depth > 0) {
        *why = "a group begins inside a collection";
        return false;
      }
      inAttribute = false;
      continue;
    }
    if (tag == kTagExtension) {
      *why = "an extended value tag";
      return false;
    }
    if (body.size() - at < 2) {
      *why = "the answer ends inside an attribute";
      return false;
    }
    const std::size_t nameLength = Get16(body, at);
    at += 2;
    if (body.size() - at < nameLength + 2) {
      *why = "an attribute's name runs past the end";
      return false;
    }
    const std::string_view name = body.substr(at, nameLength);
    at += nameLength;
    const std::size_t valueLength = Get16(body, at);
    at += 2;
    if (body.size() - at < valueLength) {
      *why = "an attribute's value runs past the end";
      return false;
    }
    const std::string_view value = body.substr(at, valueLength);
    at += valueLength;
    if ((tag == kTagInteger || tag == kTagEnum) && valueLength != 4) {
      *why = "an integer of " + std::to_string(valueLength) + " bytes";
      return false;
    }
    if (tag == kTagBoolean && valueLength != 1) {
      *why = "a boolean of " + std::to_string(valueLength) + " bytes";
      return false;
    }
    std::string_view text = value;
    if ((tag == kTagTextWithLanguage || tag == kTagNameWithLanguage) &&
        !TextOfLanguageValue(value, &text)) {
      *why = "a text with language whose lengths do not fit";
      return false;
    }
    if (depth > 0) {
      // Members of a collection: read over, checked as any value.
      if (nameLength != 0) {
        *why = "a named attribute inside a collection";
        return false;
      }
      if (tag == kTagBeginCollection) ++depth;
      if (tag == kTagEndCollection) --depth;
      continue;
    }
    if (tag == kTagEndCollection) {
      *why = "a collection ends that never began";
      return false;
    }
    if (nameLength == 0) {
      if (!inAttribute) {
        *why = "a value without an attribute";
        return false;
      }
      Attribute& last = response->attributes.back();
      if (!SameKind(last.values.front().tag, tag)) {
        *why = "values of different kinds in " + last.name;
        return false;
      }
    } else {
      response->attributes.push_back(Attribute{std::string(name), {}});
      inAttribute = true;
    }
    response->attributes.back().values.push_back(
        Attribute::Value{tag, std::string(text)});
    if (tag == kTagBeginCollection) depth = 1;
  }
  *why = "the answer has no end-of-attributes tag";
  return false;
}

std::vector<std::string> Strings(const Response& response, std::string_view name) {
  std::vector<std::string> values;
  for (const Attribute& a : response.attributes) {
    if (a.name != name) continue;
    for (const Attribute::Value& v : a.values) {
      if (IsString(v.tag)) values.push_back(v.bytes);
    }
    break;
  }
  return values;
}

int Enum(const Response& response, std::string_view name, int fallback) {
  for (const Attribute& a : response.attributes) {
    if (a.name != name || a.values.front().tag != kTagEnum) continue;
    const std::string& b = a.values.front().bytes;
    return static_cast<int>((static_cast<uint32_t>(static_cast<uint8_t>(b[0])) << 24) |
                            (static_cast<uint32_t>(static_cast<uint8_t>(b[1])) << 16) |
                            (static_cast<uint32_t>(static_cast<uint8_t>(b[2])) << 8) |
                            static_cast<uint8_t>(b[3]));
  }
  return fallback;
}

std::string HttpPost(std::string_view host, std::string_view resource, std::string_view body) {
  std::string out = "POST " + std::string(resource) + " HTTP/1.1\r\n";
  out += "Host: " + std::string(host) + "\r\n";
  out += "Content-Type: application/ipp\r\n";
  out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  out += "Connection: close\r\n\r\n";
  out += body;
  return out;
}

HttpRead ParseHttpResponse(std::string_view raw, bool closed, int* status, std::string* body,
                           std::string* why) {
  auto more = [&](const char* what) {
    if (!closed) return HttpRead::kMore;
    *why = std::string("the connection closed ") + what;
    return HttpRead::kBad;
  };
  // Interim answers (100 Continue) come before the real one.
  for (;;) {
    const std::size_t end = raw.find("\r\n\r\n");
    if (end == std::string_view::npos) return more("inside the HTTP header");
    const std::string_view head = raw.substr(0, end);
    if (!head.starts_with("HTTP/1.") || head.size() < 12 || head[8] != ' ' ||
        !AllDigits(head.substr(9, 3))) {
      *why = "the answer is no HTTP/1.x response";
      return HttpRead::kBad;
    }
    *status = std::atoi(std::string(head.substr(9, 3)).c_str());
    raw.remove_prefix(end + 4);
    if (*status >= 100 && *status < 200) continue;
    bool chunked = false;
    long length = -1;
    std::size_t line = head.find("\r\n");
    while (line != std::string_view::npos) {
      const std::size_t next = head.find("\r\n", line + 2);
      const std::string_view field =
          head.substr(line + 2, next == std::string_view::npos ? std::string_view::npos : next - line - 2);
      line = next;
      const std::size_t colon = field.find(':');
      if (colon == std::string_view::npos) continue;
      const std::string key = Lower(Trim(field.substr(0, colon)));
      const std::string value = Lower(Trim(field.substr(colon + 1)));
      if (key == "transfer-encoding" && value == "chunked") chunked = true;
      if (key == "content-length") {
        if (value.empty() || value.size() > 9 || value.find_first_not_of("0123456789") != std::string::npos) {
          *why = "a Content-Length that is no number";
          return HttpRead::kBad;
        }
        length = std::atol(value.c_str());
      }
    }
    body->clear();
    if (chunked) {
      for (;;) {
        const std::size_t eol = raw.find("\r\n");
        if (eol == std::string_view::npos) return more("inside a chunk's size");
        std::string_view size = raw.substr(0, eol);
        size = size.substr(0, size.find(';'));
        size = Trim(size);
        if (size.empty() || size.size() > 6 || size.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
          *why = "a chunk size that is no number";
          return HttpRead::kBad;
        }
        const std::size_t n = std::strtoul(std::string(size).c_str(), nullptr, 16);
        raw.remove_prefix(eol + 2);
        if (n == 0) {
          // Trailers, if any, up to the empty line.
          if (raw.starts_with("\r\n") || raw.find("\r\n\r\n") != std::string_view::npos) return HttpRead::kDone;
          return more("inside the trailers");
        }
        if (raw.size() < n + 2) return more("inside a chunk");
        if (raw.substr(n, 2) != "\r\n") {
          *why = "a chunk that does not end where its size says";
          return HttpRead::kBad;
        }
        body->append(raw.substr(0, n));
        raw.remove_prefix(n + 2);
      }
    }
    if (length >= 0) {
      if (raw.size() < static_cast<std::size_t>(length)) return more("inside the body");
      body->assign(raw.substr(0, static_cast<std::size_t>(length)));
      return HttpRead::kDone;
    }
    if (!closed) return HttpRead::kMore;
    body->assign(raw);
    return HttpRead::kDone;
  }
}

Outcome LookUp(std::string_view name, int boundMs, Found* found) {
  // An instance, lpoptions and the environment's default are libcups's to read.
  if (name.find('/') != std::string_view::npos || LpoptionsSpeakOf(Lpoptions(), name)) {
    return Outcome::kAskLibcups;
  }
  if (name.empty() && (std::getenv("LPDEST") || std::getenv("PRINTER"))) return Outcome::kAskLibcups;
  if (!name.empty() && !PlainName(name)) return Outcome::kAskLibcups;
  Server server;
  std::string user;
  if (!ResolveServer(OwnSettings(), &server, &user)) return Outcome::kAskLibcups;
  const std::string host =
      !server.socketPath.empty() ? std::string("localhost")
      : server.host.find(':') != std::string::npos ? "[" + server.host + "]:" + std::to_string(server.port)
                                                   : server.host + ":" + std::to_string(server.port);
  const std::string resource = name.empty() ? "/" : "/printers/" + std::string(name);
  const std::string uri = name.empty() ? "" : "ipp://localhost" + resource;
  const uint32_t requestId = 1;
  int status = 0;
  std::string body;
  const Outcome o = Exchange(server, HttpPost(host, resource, EncodePrinterRequest(uri, user, requestId)),
                             boundMs, &status, &body);
  if (o != Outcome::kFound) return o;
  Response response;
  std::string why;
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
  found->info.state.message = message.empty() ? std::string() : message.front();
  return Outcome::kFound;
}

}  // namespace cups::ipp
