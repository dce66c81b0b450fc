/*
 * Carries one HTTP request to a server over a non-blocking socket and collects the answer.
 * Exchange drives it: Connect yields a descriptor, one loop sends the request, and a second loop
 * receives bytes and hands everything gathered so far to ParseHttpResponse until that reports an
 * end. Each wait on the socket goes through WaitFor, which polls in short looks so that the user
 * can stop it and silence is bounded; Fail turns its result into the caller's. The parser and the
 * text helpers touch no socket and can be used alone.
 */
#include "cups/ipp_http.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/ascii.h"
#include "platform/clock.h"
#include "sink/printer.h"

namespace cups::ipp {
namespace {

// An answer larger than this is no answer to these questions.
constexpr std::size_t kMostBytes = 1 << 20;
// The server is asked this often whether it has answered, and the keyboard
// looked at as often, as the watch on libcups's requests does.
constexpr int kLookEveryMs = 100;

// Closes the descriptor it holds when it goes.
class Socket {
 public:
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket() {
    if (fd_ >= 0) ::close(fd_);
  }
  // Two holders of one descriptor would both close it, and the second close could hit a descriptor
  // opened since.
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  // Hands the descriptor to the caller and leaves -1 behind, so the destructor closes nothing.
  int Release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// Waits for events on fd in looks of kLookEveryMs, the keyboard looked at
// after each silent one; the silence counts from since.
enum class Wait { kReady, kSilent, kStopped, kError };
Wait WaitFor(int fd, short events, int boundMs, int64_t since) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, kLookEveryMs);
    // An interrupted poll is treated like a silent look, so the keyboard and the bound are still
    // checked.
    if (n < 0 && errno != EINTR) return Wait::kError;
    // poll also reports errors and hang-ups this way. kReady therefore means that the next call on
    // the socket has something to tell, not that it will succeed.
    if (n > 0) return Wait::kReady;
    if (printer::UserStopsWaiting()) return Wait::kStopped;
    // Tested after a look, so a wait can overrun: with a bound of 250 ms it ends after the third
    // look, at about 300 ms.
    if (MonotonicMs() - since >= boundMs) return Wait::kSilent;
  }
}

// Callers handle kReady first; here it would fall through to kFailed.
Exchanged Fail(Wait w) {
  return w == Wait::kStopped  ? Exchanged::kStopped
         : w == Wait::kSilent ? Exchanged::kNoAnswer
                              : Exchanged::kFailed;
}

// Connects within the bound; kAnswered for a connection in *fd, kNoAnswer when
// nothing listens there.
Exchanged Connect(const Server& server, int boundMs, int* fd) {
  std::vector<std::pair<sockaddr_storage, socklen_t>> addresses;
  if (!server.socketPath.empty()) {
    sockaddr_storage a{};
    auto* un = reinterpret_cast<sockaddr_un*>(&a);
    un->sun_family = AF_UNIX;
    // The storage starts zeroed and one byte is held back, so the path stays NUL-terminated. A
    // longer path would be cut, which is why ReadServerName turns it away beforehand.
    server.socketPath.copy(un->sun_path, sizeof un->sun_path - 1);
    addresses.emplace_back(a, static_cast<socklen_t>(sizeof(sockaddr_un)));
  } else {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (::getaddrinfo(server.host.c_str(), std::to_string(server.port).c_str(), &hints, &list) !=
        0) {
      return Exchanged::kFailed;
    }
    for (addrinfo* i = list; i; i = i->ai_next) {
      sockaddr_storage a{};
      // Copied out, so that the list can be freed before the first connection is tried.
      std::memcpy(&a, i->ai_addr, i->ai_addrlen);
      addresses.emplace_back(a, i->ai_addrlen);
    }
    ::freeaddrinfo(list);
  }
  // The clock starts after the name look-up and is not restarted for each address: all attempts
  // share one bound.
  const int64_t since = MonotonicMs();
  for (auto& [address, length] : addresses) {
    const int s = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0) continue;
    Socket sock(s);
    if (::connect(s, reinterpret_cast<sockaddr*>(&address), length) != 0) {
      if (errno != EINPROGRESS) continue;
      const Wait w = WaitFor(s, POLLOUT, boundMs, since);
      // Silence or Esc ends the whole search, not just this address, as the shared bound is used
      // up or the user wants out.
      if (w != Wait::kReady) return Fail(w);
      int error = 0;
      socklen_t size = sizeof error;
      // Writable means that the attempt is over, not that it worked; SO_ERROR holds the result. If
      // localhost is refused on ::1, the loop goes on to 127.0.0.1.
      if (::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) continue;
    }
    *fd = sock.Release();
    return Exchanged::kAnswered;
  }
  // Refused (or no such socket) at every address: libcups says the server
  // does not answer.
  return Exchanged::kNoAnswer;
}

}  // namespace

// Returns a view into the caller's text, which must outlive it.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool AllDigits(std::string_view s) {
  // Five digits keep a later atoi within int. They do not make a valid port: 70000 passes, so
  // callers check the range themselves.
  if (s.empty() || s.size() > 5) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// host and resource go in unescaped, so they must hold no blanks or line breaks. Connection: close
// asks the server to hang up after its answer, which ends a body sent without a length.
std::string HttpPost(std::string_view host, std::string_view resource, std::string_view body) {
  std::string out = "POST " + std::string(resource) + " HTTP/1.1\r\n";
  out += "Host: " + std::string(host) + "\r\n";
  out += "Content-Type: application/ipp\r\n";
  out += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  out += "Connection: close\r\n\r\n";
  out += body;
  return out;
}

// Keeps nothing between calls: the caller passes all bytes from the start each time. status and
// body may already be written when the result is kMore or kBad, so they count only after kDone.
HttpRead ParseHttpResponse(std::string_view raw, bool closed, int* status, std::string* body,
                           std::string* why) {
  // The same shortage is kMore while the connection is open and kBad once it is closed, so a
  // closed connection never yields kMore.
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
    // In "HTTP/1.1 200" the blank is at index 8 and the status at 9 to 11, hence at least 12
    // characters.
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
      // The head was cut before its final empty line, so the last field has no line end and runs
      // to the end of the head.
      const std::size_t next = head.find("\r\n", line + 2);
      const std::string_view field = head.substr(
          line + 2, next == std::string_view::npos ? std::string_view::npos : next - line - 2);
      line = next;
      const std::size_t colon = field.find(':');
      if (colon == std::string_view::npos) continue;
      const std::string key = UpperAscii(TrimBlanks(field.substr(0, colon)));
      const std::string value = UpperAscii(TrimBlanks(field.substr(colon + 1)));
      if (key == "TRANSFER-ENCODING" && value == "CHUNKED") chunked = true;
      if (key == "CONTENT-LENGTH") {
        // Nine digits at most keep the number within a long; 99999999999 has eleven and is
        // refused, and so is -1 for its sign.
        if (value.empty() || value.size() > 9 ||
            value.find_first_not_of("0123456789") != std::string::npos) {
          *why = "a Content-Length that is no number";
          return HttpRead::kBad;
        }
        length = std::atol(value.c_str());
      }
    }
    // The body is built anew on each call; without this, chunks from the previous call would be
    // there twice.
    body->clear();
    if (chunked) {
      for (;;) {
        const std::size_t eol = raw.find("\r\n");
        if (eol == std::string_view::npos) return more("inside a chunk's size");
        std::string_view size = raw.substr(0, eol);
        // Drops a chunk extension: "1;x=y" is a chunk of one byte.
        size = size.substr(0, size.find(';'));
        size = TrimBlanks(size);
        if (size.empty() || size.size() > 6 ||
            size.find_first_not_of("0123456789abcdefABCDEF") != std::string_view::npos) {
          *why = "a chunk size that is no number";
          return HttpRead::kBad;
        }
        const std::size_t n = std::strtoul(std::string(size).c_str(), nullptr, 16);
        raw.remove_prefix(eol + 2);
        if (n == 0) {
          // Trailers, if any, up to the empty line.
          if (raw.starts_with("\r\n") || raw.find("\r\n\r\n") != std::string_view::npos)
            return HttpRead::kDone;
          return more("inside the trailers");
        }
        // The data and the line end after it must both be there: a chunk of 3 waits for 5 bytes.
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
      // Bytes past the length are ignored: "abcdef" with a length of 3 gives "abc".
      if (raw.size() < static_cast<std::size_t>(length)) return more("inside the body");
      body->assign(raw.substr(0, static_cast<std::size_t>(length)));
      return HttpRead::kDone;
    }
    if (!closed) return HttpRead::kMore;
    body->assign(raw);
    return HttpRead::kDone;
  }
}

// One request and its whole answer; the silence counts from each byte
// that arrives.
Exchanged Exchange(const Server& server, const std::string& request, int boundMs, int* status,
                   std::string* body) {
  int fd = -1;
  if (Exchanged e = Connect(server, boundMs, &fd); e != Exchanged::kAnswered) return e;
  Socket sock(fd);
  int64_t since = MonotonicMs();
  for (std::size_t sent = 0; sent < request.size();) {
    // MSG_NOSIGNAL makes a connection closed by the server an error here instead of a SIGPIPE,
    // which would by default end the program.
    const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<std::size_t>(n);
      since = MonotonicMs();
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      return Exchanged::kFailed;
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
    if (n < 0) return Exchanged::kFailed;
    if (n > 0) {
      raw.append(buffer, static_cast<std::size_t>(n));
      since = MonotonicMs();
      // Counts header and chunk framing too, and caps what is parsed again after each arrival.
      if (raw.size() > kMostBytes) return Exchanged::kFailed;
    }
    std::string why;
    // A read of 0 bytes is the server's close. The parser then answers kDone or kBad, so the loop
    // cannot go on reading a closed connection.
    const HttpRead r = ParseHttpResponse(raw, n == 0, status, body, &why);
    if (r == HttpRead::kDone) return Exchanged::kAnswered;
    if (r == HttpRead::kBad) return Exchanged::kFailed;
  }
}

}  // namespace cups::ipp
