/*
 * Runs a helper program with pipes on its standard input and output. Start must succeed before
 * Send or Receive can work; both also collect what the helper writes through ReadAvailable,
 * appending it to the caller's string. When the output ends, HowItEnded stops the helper and turns
 * its exit status into the reason given to the caller. Stop closes the pipes and reaps the
 * process, and also runs from the destructor. ReadSomeInput stands apart and reads this program's
 * own standard input.
 */
#include "platform/helper_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// A helper that neither reads nor writes for this long is taken as stuck.
constexpr int kStuckMs = 60000;
// How long a helper whose input has ended may take to go.
constexpr int kGraceMs = 2000;

void NonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

HelperProcess::~HelperProcess() { Stop(); }

bool HelperProcess::Start(const std::string& program, const std::vector<std::string>& args,
                          std::string* why) {
  program_ = program;
  int in[2], out[2];
  // Close-on-exec keeps these descriptors out of the started program; the copies dup2 makes on 0
  // and 1 do not carry the flag and stay open.
  if (::pipe2(in, O_CLOEXEC) < 0) {
    *why = std::string("no pipe for ") + program + ": " + std::strerror(errno);
    return false;
  }
  if (::pipe2(out, O_CLOEXEC) < 0) {
    *why = std::string("no pipe for ") + program + ": " + std::strerror(errno);
    ::close(in[0]);
    ::close(in[1]);
    return false;
  }
  // Built before the fork, since allocating memory in the child is not async-signal-safe. The
  // pointers borrow from program and args.
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const int devnull = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  pid_t pid = ::fork();
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec. A process group
    // of its own: a hang-up of the terminal is the program's to answer, and
    // the helper finishes what the program's end then asks of it.
    ::setpgid(0, 0);
    ::dup2(in[0], 0);
    ::dup2(out[1], 1);
    if (devnull >= 0) ::dup2(devnull, 2);
    ::signal(SIGPIPE, SIG_DFL);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  // Kept for the message, as the closes below may change errno. The parent must give up its copy
  // of out[1], or the end of the helper's output would never show.
  const int err = errno;
  if (devnull >= 0) ::close(devnull);
  ::close(in[0]);
  ::close(out[1]);
  if (pid < 0) {
    ::close(in[1]);
    ::close(out[0]);
    *why = "cannot start " + program + ": " + std::strerror(err);
    return false;
  }
  child_ = pid;
  in_ = in[1];
  out_ = out[0];
  // Without this, ReadAvailable would block once the pipe is empty, and Send once it is full.
  NonBlocking(in_);
  NonBlocking(out_);
  return true;
}

// Drains the pipe without waiting. True may mean that nothing was there; false means the output
// has ended or a read failed.
bool HelperProcess::ReadAvailable(std::string* out, std::string* why) {
  char block[64 * 1024];
  bool got = false;
  for (;;) {
    ssize_t n = ::read(out_, block, sizeof block);
    if (n > 0) {
      out->append(block, static_cast<std::size_t>(n));
      got = true;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    // What the helper wrote before it ended is read first: its last words
    // may say why. The end shows at the next read.
    if (n == 0 && got) return true;
    *why = n == 0 ? HowItEnded() : program_ + ": " + std::strerror(errno);
    return false;
  }
}

bool HelperProcess::Send(std::string_view data, std::string* out, std::string* why) {
  if (child_ <= 0) {
    *why = program_ + " is not running";
    return false;
  }
  while (!data.empty()) {
    ssize_t n = ::write(in_, data.data(), data.size());
    if (n > 0) {
      data.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) {
      // If the output has ended too, the way the helper ended is the better explanation.
      std::string more;
      if (!ReadAvailable(out, &more))
        *why = more;
      else
        *why = program_ + ": " + std::strerror(errno);
      return false;
    }
    // Both directions are watched because a helper blocked on a full output pipe stops reading its
    // input; draining the output lets it go on. The time limit applies to each wait, not to the
    // whole send.
    pollfd fds[2] = {{in_, POLLOUT, 0}, {out_, POLLIN, 0}};
    int ready = ::poll(fds, 2, kStuckMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      *why = program_ + " does not answer";
      return false;
    }
    if ((fds[1].revents & (POLLIN | POLLHUP | POLLERR)) && !ReadAvailable(out, why)) return false;
  }
  return true;
}

bool HelperProcess::Receive(std::string* out, bool wait, std::string* why) {
  if (child_ <= 0) {
    *why = program_ + " is not running";
    return false;
  }
  // The string may already hold earlier output, so only growth beyond this size counts as an
  // answer.
  const std::size_t had = out->size();
  for (;;) {
    if (!ReadAvailable(out, why)) return false;
    if (!wait || out->size() > had) return true;
    pollfd fd{out_, POLLIN, 0};
    int ready = ::poll(&fd, 1, kStuckMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      *why = program_ + " does not answer";
      return false;
    }
  }
}

std::string HelperProcess::HowItEnded() {
  // Stop comes first because it fills in status_. It also clears child_, so later calls report
  // that the helper is not running.
  Stop();
  std::string how = program_ + " ended before its work was done";
  if (WIFEXITED(status_)) how += " (exit status " + std::to_string(WEXITSTATUS(status_)) + ")";
  if (WIFSIGNALED(status_)) how += " (killed by signal " + std::to_string(WTERMSIG(status_)) + ")";
  return how;
}

void HelperProcess::Stop() {
  // Closing the input tells the helper that no more work is coming, which lets it finish by itself
  // within the grace time.
  if (in_ >= 0) ::close(in_);
  if (out_ >= 0) ::close(out_);
  in_ = out_ = -1;
  if (child_ <= 0) return;
  // A result of 0 means still running. With one millisecond per round, 2000 rounds give about two
  // seconds before the kill; the wait after it reaps the process.
  for (int waited = 0; ::waitpid(child_, &status_, WNOHANG) == 0; ++waited) {
    if (waited == kGraceMs) {
      ::kill(child_, SIGKILL);
      ::waitpid(child_, &status_, 0);
      break;
    }
    ::usleep(1000);
  }
  child_ = -1;
}

// Returns 0 at the end of input and also on a read error, so a caller cannot tell the two apart.
std::size_t ReadSomeInput(char* data, std::size_t size) {
  for (;;) {
    ssize_t n = ::read(0, data, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR) return 0;
  }
}
