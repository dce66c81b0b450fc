/*
 * Tests a printer look-up over IPP against made-up settings, files and servers. The first two
 * tests feed tables to ResolveServer() and LpoptionsSpeakOf() and need no server. The others use
 * the fixture IppLookUp, which gives a test its own home directory and environment, points
 * CUPS_SERVER at an address and calls LookUp(). FakeServer answers from its own thread and keeps
 * the request, so a test can check both sides. Three outcomes are told apart: a printer found, a
 * question left to libcups, and no answer.
 */
#include "cups/ipp_lookup.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include "tests/ipp_fixture.h"

namespace {

using cups::ipp::Outcome;
using ipp_fixture::Message;
using ipp_fixture::PrinterAnswer;

// As libcups 2.4 reads them (cupsServer(), ippPort(), cupsEncryption()).
TEST(IppServer, FoundWhereLibcupsLooks) {
  // A row without a server expects ResolveServer() to return false. A row with an empty user
  // accepts any user name that is not empty.
  struct Case {
    const char* what;
    cups::ipp::ClientSettings settings;
    std::optional<std::string> server;  // host:port or the socket; none: ask libcups
    std::string user = "";
  };
  auto with = [](auto change) {
    cups::ipp::ClientSettings s;
    change(s);
    return s;
  };
  const Case cases[] = {
      {"nothing set", {}, "localhost:631"},
      {"the local socket", with([](auto& s) { s.defaultSocket = true; }), "/run/cups/cups.sock"},
      {"CUPS_SERVER", with([](auto& s) { s.serverEnv = "1.2.3.4:99"; }), "1.2.3.4:99"},
      {"an empty CUPS_SERVER", with([](auto& s) { s.serverEnv = ""; }), "localhost:631"},
      {"IPP_PORT", with([](auto& s) { s.portEnv = "700"; }), "localhost:700"},
      {"the server's port over IPP_PORT", with([](auto& s) {
         s.serverEnv = "h:5";
         s.portEnv = "700";
       }),
       "h:5"},
      {"a socket path", with([](auto& s) { s.serverEnv = "/tmp/s.sock"; }), "/tmp/s.sock"},
      {"IPv6", with([](auto& s) { s.serverEnv = "[::1]:77"; }), "::1:77"},
      {"the user's client.conf",
       with([](auto& s) { s.userConf = "# mine\n  servername  Other:555 \n"; }), "Other:555"},
      {"the machine's client.conf",
       with([](auto& s) { s.systemConf = "ServerName fromroot:12\n"; }), "fromroot:12"},
      {"the user's over the machine's", with([](auto& s) {
         s.systemConf = "ServerName a\n";
         s.userConf = "ServerName b\n";
       }),
       "b:631"},
      {"the environment over client.conf", with([](auto& s) {
         s.userConf = "ServerName b\n";
         s.serverEnv = "c";
       }),
       "c:631"},
      {"a user of client.conf", with([](auto& s) { s.userConf = "User printing\n"; }),
       "localhost:631", "printing"},
      {"CUPS_USER", with([](auto& s) {
         s.userEnv = "ann";
         s.userConf = "User bob\n";
       }),
       "localhost:631", "ann"},
      {"encryption asked for", with([](auto& s) { s.encryptionEnv = "Required"; }), std::nullopt},
      {"encryption in client.conf", with([](auto& s) { s.userConf = "Encryption Always\n"; }),
       std::nullopt},
      {"no encryption", with([](auto& s) { s.encryptionEnv = "Never"; }), "localhost:631"},
      {"a version suffix", with([](auto& s) { s.serverEnv = "h:1/version=1.1"; }), std::nullopt},
      {"a port that is no number", with([](auto& s) { s.serverEnv = "abc:notnum"; }), std::nullopt},
      {"a port too large", with([](auto& s) { s.serverEnv = "abc:70000"; }), std::nullopt},
      {"an IPP_PORT that is no number", with([](auto& s) { s.portEnv = "ipp"; }), std::nullopt},
      {"a home-relative socket", with([](auto& s) { s.serverEnv = "~/cups.sock"; }), std::nullopt},
      {"spaces in the name", with([](auto& s) { s.serverEnv = " spaced "; }), std::nullopt},
  };
  for (const auto& c : cases) {
    cups::ipp::Server server;
    std::string user;
    const bool resolved = cups::ipp::ResolveServer(c.settings, &server, &user);
    // An ASSERT, because the code below reads *c.server, which is there only when the two agree.
    ASSERT_EQ(resolved, c.server.has_value()) << c.what;
    if (!resolved) continue;
    // A socket path stands for the whole address when it is set. An IPv6 host is held without its
    // brackets, so [::1]:77 comes out as ::1:77.
    EXPECT_EQ(server.socketPath.empty() ? server.host + ":" + std::to_string(server.port)
                                        : server.socketPath,
              *c.server)
        << c.what;
    if (!c.user.empty()) {
      EXPECT_EQ(user, c.user) << c.what;
    }
    EXPECT_FALSE(user.empty()) << c.what;
  }
  // The path has 201 characters and sun_path holds 108 bytes on Linux, so no socket address can
  // carry it. The string is a named variable so that c_str() stays valid through the call.
  const std::string longPath = "/" + std::string(200, 'x');
  cups::ipp::ClientSettings s;
  s.serverEnv = longPath.c_str();
  cups::ipp::Server server;
  std::string user;
  EXPECT_FALSE(cups::ipp::ResolveServer(s, &server, &user)) << "a socket path past sun_path";
}

// Keywords and names match in either case, and an instance counts as its printer: laser/duplex
// speaks of laser. Names match whole, so a line for laser2 does not. An empty name asks for the
// default, which a Default line settles and a Dest line does not.
TEST(IppLpoptions, WhatLibcupsWouldReadThereIsSeen) {
  const struct {
    const char* lpoptions;
    const char* name;
    bool speaks;
  } cases[] = {
      {"", "laser", false},
      {"", "", false},
      {"Dest laser sides=two-sided-long-edge\n", "laser", true},
      {"dest LASER\n", "laser", true},
      {"Dest laser/duplex sides=two-sided-long-edge\n", "laser", true},
      {"Default laser\n", "laser", true},
      {"Default laser\n", "", true},
      {"  default\tother/x\n", "", true},
      {"Dest laser2 copies=2\nDest other\n", "laser", false},
      {"Dest laser copies=2\n", "", false},
      {"# Default laser\n", "", false},
      {"Destination laser\n", "laser", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cups::ipp::LpoptionsSpeakOf(c.lpoptions, c.name), c.speaks)
        << c.lpoptions << " / " << c.name;
  }
}

// The process's environment for one test, put back after it.
class Environment {
 public:
  // A value of nullopt unsets the variable. What it held before the test is saved on the first
  // call for that name only; a later call would otherwise save what an earlier one had set.
  void Set(const char* name, const std::optional<std::string>& value) {
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~Environment() {
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

 private:
  // An entry of nullopt means the variable was not set before, which is not the same as set to an
  // empty string.
  std::map<std::string, std::optional<std::string>> saved_;
};

// A server on loopback that reads one request and answers it with answer
// (or, with an empty one, says nothing until it is stopped).
class FakeServer {
 public:
  // On a port of 127.0.0.1, or on the local socket at socketPath.
  explicit FakeServer(std::string answer, std::string socketPath = "")
      : answer_(std::move(answer)), socketPath_(std::move(socketPath)) {
    if (socketPath_.empty()) {
      listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      // sin_port stays 0, so the kernel picks a free port and test runs side by side do not
      // collide. getsockname() then reads back which one it was.
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
      socklen_t size = sizeof a;
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size);
      port_ = ntohs(a.sin_port);
    } else {
      listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un a{};
      a.sun_family = AF_UNIX;
      // Copies at most one byte less than sun_path holds, so the zeroed structure keeps a closing
      // zero after the path.
      socketPath_.copy(a.sun_path, sizeof a.sun_path - 1);
      ::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    ::listen(listener_, 4);
    // Started after listen(), since accept() fails on a socket that is not listening and Serve()
    // would return without answering.
    thread_ = std::thread([this] { Serve(); });
  }
  // The order matters. stop_ ends the wait of a silent server and shutdown() wakes an accept()
  // that no client came to, so join() can return. The listener is closed after the join, while no
  // thread can still be using its descriptor.
  ~FakeServer() {
    stop_ = true;
    ::shutdown(listener_, SHUT_RDWR);
    thread_.join();
    ::close(listener_);
  }
  std::string Address() const {
    return socketPath_.empty() ? "127.0.0.1:" + std::to_string(port_) : socketPath_;
  }
  // No lock guards request_. Serve() is done writing it before it answers, so read it once the
  // look-up has its answer, or where no client connected.
  const std::string& Request() const { return request_; }

 private:
  // Takes a single connection and then ends, so a test that needs a second answer needs a second
  // FakeServer.
  void Serve() {
    const int c = ::accept(listener_, nullptr, nullptr);
    if (c < 0) return;
    char buffer[4096];
    // The request is whole once its body, of the length it says, is in.
    for (;;) {
      const std::size_t head = request_.find("\r\n\r\n");
      if (head != std::string::npos) {
        const std::size_t at = request_.find("Content-Length: ");
        // 16 is the length of the header's name with its colon and space, and stoul() stops at the
        // line's end. With the blank line found at 100 and a length of 50, the request is whole at
        // 100 + 4 + 50 = 154 bytes.
        const std::size_t length =
            at == std::string::npos ? 0 : std::stoul(request_.substr(at + 16));
        if (request_.size() >= head + 4 + length) break;
      }
      const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      request_.append(buffer, static_cast<std::size_t>(n));
    }
    // MSG_NOSIGNAL keeps a client that has hung up from ending the test process by SIGPIPE. With
    // an empty answer the connection is held open, so the client has to wait and does not see a
    // close.
    if (!answer_.empty()) {
      ::send(c, answer_.data(), answer_.size(), MSG_NOSIGNAL);
    } else {
      while (!stop_) ::usleep(10000);
    }
    ::close(c);
  }

  std::string answer_;
  std::string socketPath_;
  std::string request_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// The length is counted from body, so a body cut short on purpose still makes a whole HTTP answer
// and only the IPP message in it is broken.
std::string Http(int status, const std::string& body) {
  return "HTTP/1.1 " + std::to_string(status) +
         " X\r\nContent-Type: application/ipp\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\n\r\n" + body;
}

class IppLookUp : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::temp_directory_path() /
            ("quirette-ipp-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(home_ / ".cups");
    env_.Set("HOME", home_.string());
    // Moves the machine-wide configuration under home_ too. The directory etc is not created here;
    // a test that wants a file in it makes it first.
    env_.Set("CUPS_SERVERROOT", (home_ / "etc").string());
    for (const char* name : {"CUPS_ENCRYPTION", "CUPS_USER", "IPP_PORT", "LPDEST", "PRINTER"}) {
      env_.Set(name, std::nullopt);
    }
  }
  void TearDown() override { std::filesystem::remove_all(home_); }

  // Sets CUPS_SERVER before the call, so one test may ask several servers in turn. boundMs limits
  // the wait for an answer.
  Outcome LookUp(const std::string& server, std::string_view name, cups::ipp::Found* found,
                 int boundMs = 4000) {
    env_.Set("CUPS_SERVER", server);
    return cups::ipp::LookUp(name, boundMs, found);
  }

  Environment env_;
  std::filesystem::path home_;
};

TEST_F(IppLookUp, FindsThePrinterAndWhatTheFormNeeds) {
  FakeServer server(Http(200, PrinterAnswer()));
  cups::ipp::Found found;
  ASSERT_EQ(LookUp(server.Address(), "laser", &found), Outcome::kFound);
  EXPECT_EQ(found.name, "laser");
  EXPECT_EQ(found.uri, "ipp://host:631/printers/laser");
  EXPECT_EQ(found.info.makeAndModel, "Local Raw Printer");
  EXPECT_EQ(found.info.formats,
            (std::vector<std::string>{"application/octet-stream", "application/vnd.cups-raw"}));
  EXPECT_EQ(found.info.state.state, 5);
  EXPECT_EQ(found.info.state.reasons, (std::vector<std::string>{"media-empty-error", "paused"}));
  EXPECT_EQ(found.info.state.message, "Out of paper");
  EXPECT_TRUE(server.Request().starts_with("POST /printers/laser HTTP/1.1\r\n"))
      << server.Request();
}

TEST_F(IppLookUp, TheLocalSocketIsAskedAsLocalhost) {
  // The socket's file lies in home_, so TearDown() removes it; closing the socket would leave it
  // behind.
  FakeServer server(Http(200, PrinterAnswer()), (home_ / "cups.sock").string());
  cups::ipp::Found found;
  ASSERT_EQ(LookUp(server.Address(), "laser", &found), Outcome::kFound);
  EXPECT_EQ(found.name, "laser");
  EXPECT_NE(server.Request().find("\r\nHost: localhost\r\n"), std::string::npos)
      << server.Request();
}

TEST_F(IppLookUp, TheDefaultIsAskedOfTheServer) {
  FakeServer server(Http(200, PrinterAnswer()));
  cups::ipp::Found found;
  ASSERT_EQ(LookUp(server.Address(), "", &found), Outcome::kFound);
  EXPECT_EQ(found.name, "laser");
  EXPECT_TRUE(server.Request().starts_with("POST / HTTP/1.1\r\n")) << server.Request();
}

// An answer that came but cannot be used gives kAskLibcups, not kNoAnswer. PrinterAnswer(2)
// carries a request id that is not the request's. The malformed answer is whole as HTTP, as Http()
// counts the 40 bytes left, and fails as IPP. The last one promises 100 bytes and sends none.
TEST_F(IppLookUp, AnyAnswerButASuccessIsLibcupsToRead) {
  const struct {
    const char* what;
    std::string answer;
  } cases[] = {
      {"not found", Http(200, PrinterAnswer(1, 0x0406))},
      {"authentication asked for", Http(401, "")},
      {"encryption asked for", Http(426, "")},
      {"another request's answer", Http(200, PrinterAnswer(2))},
      {"a malformed answer", Http(200, PrinterAnswer().substr(0, 40))},
      {"no printer named",
       Http(200, Message().Tag(0x04).Attr(0x45, "printer-uri-supported", "ipp://h/").End())},
      {"no HTTP", "garbage\r\n\r\n"},
      {"closed at once", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n"},
  };
  for (const auto& c : cases) {
    FakeServer server(c.answer);
    cups::ipp::Found found;
    EXPECT_EQ(LookUp(server.Address(), "laser", &found), Outcome::kAskLibcups) << c.what;
  }
}

// A setting is undone before the next one is made, so that each kAskLibcups has a single cause.
// The encryption setting comes last and is left for env_ to put back.
TEST_F(IppLookUp, WhatOnlyLibcupsReadsGoesToIt) {
  // None of these gets as far as the server.
  FakeServer server(Http(200, PrinterAnswer()));
  cups::ipp::Found found;
  EXPECT_EQ(LookUp(server.Address(), "laser/duplex", &found), Outcome::kAskLibcups)
      << "an instance";
  EXPECT_EQ(LookUp(server.Address(), "la ser", &found), Outcome::kAskLibcups) << "a name to quote";
  EXPECT_EQ(LookUp(server.Address(), "laser\r\nX: y", &found), Outcome::kAskLibcups)
      << "a name to quote";
  env_.Set("LPDEST", "laser");
  EXPECT_EQ(LookUp(server.Address(), "", &found), Outcome::kAskLibcups) << "LPDEST";
  env_.Set("LPDEST", std::nullopt);
  // The unnamed stream is destroyed at the end of the statement, which writes the file out before
  // LookUp() reads it.
  std::ofstream(home_ / ".cups" / "lpoptions") << "Default laser/duplex\n";
  EXPECT_EQ(LookUp(server.Address(), "laser", &found), Outcome::kAskLibcups)
      << "the user's lpoptions";
  std::filesystem::remove(home_ / ".cups" / "lpoptions");
  std::filesystem::create_directories(home_ / "etc");
  std::ofstream(home_ / "etc" / "lpoptions") << "Dest laser copies=2\n";
  EXPECT_EQ(LookUp(server.Address(), "laser", &found), Outcome::kAskLibcups)
      << "the machine's lpoptions";
  std::filesystem::remove(home_ / "etc" / "lpoptions");
  env_.Set("CUPS_ENCRYPTION", "Required");
  EXPECT_EQ(LookUp(server.Address(), "laser", &found), Outcome::kAskLibcups) << "encryption";
  // No request came in, so accept() is still waiting here until the destructor's shutdown()
  // releases it.
  EXPECT_TRUE(server.Request().empty());
}

TEST_F(IppLookUp, ASilentOrAbsentServerDoesNotAnswer) {
  cups::ipp::Found found;
  {
    // This server takes the request and sends nothing, so the bound of 300 ms is what ends the
    // look-up. The block stops its thread before the next part.
    FakeServer silent("");
    EXPECT_EQ(LookUp(silent.Address(), "laser", &found, 300), Outcome::kNoAnswer) << "silent";
  }
  // A port bound and not listened on refuses the connection.
  const int bound = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The socket stays open until the look-up is over, which keeps another process from taking the
  // port and answering on it.
  ASSERT_EQ(::bind(bound, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  socklen_t size = sizeof a;
  ::getsockname(bound, reinterpret_cast<sockaddr*>(&a), &size);
  EXPECT_EQ(LookUp("127.0.0.1:" + std::to_string(ntohs(a.sin_port)), "laser", &found),
            Outcome::kNoAnswer)
      << "refused";
  ::close(bound);
  EXPECT_EQ(LookUp("/nonexistent/cups.sock", "laser", &found), Outcome::kNoAnswer) << "no socket";
}

}  // namespace
