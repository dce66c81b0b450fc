#include "sink/command_sink.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/critical_hook.h"
#include "platform/exit.h"
#include "sink/sink_io.h"

namespace printer {
namespace {

// How long a stopped command has to end on SIGTERM before it gets SIGKILL.
constexpr int kGraceMs = 500;
constexpr int kLookEveryMs = 5;

// True while a process of the group runs. Members whose parent has gone
// may stay as zombies where nothing collects them; they count as gone.
bool GroupRuns(pid_t group) {
  if (::kill(-group, 0) < 0 && errno == ESRCH) return false;
  DIR* proc = ::opendir("/proc");
  if (!proc) return true;
  bool runs = false;
  while (dirent* e = ::readdir(proc)) {
    if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
    char stat[512];
    const std::string path = std::string("/proc/") + e->d_name + "/stat";
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) continue;
    ssize_t n = ::read(fd, stat, sizeof stat - 1);
    ::close(fd);
    if (n <= 0) continue;
    stat[n] = '\0';
    // "PID (NAME) STATE PPID PGRP ...": the name may hold any character.
    const char* after = std::strrchr(stat, ')');
    char state = 0;
    int parent = 0, pgrp = 0;
    if (after && std::sscanf(after + 1, " %c %d %d", &state, &parent, &pgrp) == 3 &&
        pgrp == group && state != 'Z' && state != 'X') {
      runs = true;
      break;
    }
  }
  ::closedir(proc);
  return runs;
}

// True once the group has no process left, its leader collected.
bool GroupGone(pid_t group) {
  ::waitpid(group, nullptr, WNOHANG);
  return !GroupRuns(group);
}

// Ends the command's process group: SIGTERM, then SIGKILL for what is left
// after the grace. Its leader is collected; the rest were the shell's
// children and go to init.
void EndGroup(pid_t group) {
  if (GroupGone(group)) return;
  ::kill(-group, SIGTERM);
  for (int waited = 0; waited < kGraceMs; waited += kLookEveryMs) {
    if (GroupGone(group)) return;
    ::usleep(kLookEveryMs * 1000);
  }
  ::kill(-group, SIGKILL);
  for (int waited = 0; waited < kGraceMs && !GroupGone(group); waited += kLookEveryMs)
    ::usleep(kLookEveryMs * 1000);
}

}  // namespace

// The job's end is the end of the command's input, and its exit status.
class CommandSink::CommandJob : public Job {
 public:
  explicit CommandJob(CommandSink* sink) : sink_(sink) {}
  ~CommandJob() override {
    if (!over_) sink_->LetGo();
  }
  Progress Finish(Fault* fault) override {
    const Progress p = sink_->EndJob(fault);
    over_ = p == Progress::kDone;
    return p;
  }
  void Cancel() override {
    sink_->AbandonJob();
    over_ = true;
  }

 private:
  CommandSink* sink_;
  bool over_ = false;
};

CommandSink::CommandSink(std::string command) : command_(std::move(command)) {
  info_.jobsStartFresh = true;
}

CommandSink::~CommandSink() {
  Stop();
  if (messages_ >= 0) ::close(messages_);
}

bool CommandSink::Open(Fault*) { return true; }  // a run of the command per job

std::unique_ptr<Job> CommandSink::BeginJob(const JobInfo&) {
  job_.clear();
  delivered_ = 0;
  return std::make_unique<CommandJob>(this);
}

bool CommandSink::Start(Fault* fault) {
  int pipefd[2];
  if (::pipe2(pipefd, O_CLOEXEC) < 0) {
    *fault = WriteFault(errno, false, "");
    fault->code = kCritWriteFault;
    fault->place = "starting the printer command \"" + command_ + "\" (" + fault->reason + ")";
    return false;
  }
  if (messages_ < 0) messages_ = ::memfd_create("quirette-spooler", MFD_CLOEXEC);
  if (messages_ >= 0 && (::ftruncate(messages_, 0) < 0 || ::lseek(messages_, 0, SEEK_SET) < 0)) {
    ::close(messages_);
    messages_ = -1;
  }
  pid_t pid = ::fork();
  if (pid < 0) {
    int err = errno;
    ::close(pipefd[0]);
    ::close(pipefd[1]);
    *fault = WriteFault(err, false, "");
    fault->code = kCritWriteFault;
    fault->place = "starting the printer command \"" + command_ + "\" (" + fault->reason + ")";
    return false;
  }
  if (pid == 0) {
    // Only async-signal-safe calls between fork and exec. A process group of
    // its own, so that stopping the job reaches whatever the shell started.
    ::setpgid(0, 0);
    ::dup2(pipefd[0], 0);
    int out = messages_ >= 0 ? messages_ : ::open("/dev/null", O_WRONLY);
    // Its chatter ("request id is ...") must not land on the program's screen.
    if (out >= 0) {
      ::dup2(out, 1);
      ::dup2(out, 2);
    }
    ::signal(SIGPIPE, SIG_DFL);
    ::execl("/bin/sh", "sh", "-c", command_.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::setpgid(pid, pid);  // either side may run first
  // The reading end stays open here: a command that ends without reading
  // its whole job leaves bytes in the pipe, and that is a fault.
  probe_ = pipefd[0];
  fd_ = pipefd[1];
  ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
  child_ = pid;
  return true;
}

std::string CommandSink::Message() const {
  if (messages_ < 0) return {};
  char text[256];
  ssize_t n = ::pread(messages_, text, sizeof text - 1, 0);
  if (n <= 0) return {};
  std::string line(text, static_cast<std::size_t>(n));
  return line.substr(0, line.find('\n'));
}

void CommandSink::Stop() {
  // The group is ended before its input closes: an end of input would tell
  // the command that the job is whole, and it would print it.
  if (child_ >= 0) EndGroup(child_);
  if (fd_ >= 0) ::close(fd_);
  if (probe_ >= 0) ::close(probe_);
  fd_ = probe_ = -1;
  child_ = -1;
}

std::string CommandSink::ExitProblem(int status) const {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    int unread = 0;
    if (probe_ < 0 || ::ioctl(probe_, FIONREAD, &unread) < 0 || unread == 0) return {};
    return "it ended without reading the whole job";
  }
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  return "killed by signal " + std::to_string(WTERMSIG(status));
}

Fault CommandSink::CommandFault(const std::string& why, const std::string& step) const {
  const std::string said = Message();
  Fault fault;
  fault.code = kCritWriteFault;
  fault.reason = said.empty() ? why : said;
  fault.place = step + " the printer command \"" + command_ + "\" (" + why +
                (said.empty() ? "" : ": " + said) + ")";
  return fault;
}

long CommandSink::Send(const char* data, std::size_t size, Fault* fault) {
  long n = WriteIfRoom(fd_, data, size);
  if (n != 0) {
    if (n > 0) return n;
    int err = errno;
    Stop();
    *fault = WriteFault(err, false, "");
    fault->place = "writing to the printer command \"" + command_ + "\" (" + fault->reason + ")";
    return -1;
  }
  // No room: the command is slow, or it has gone.
  int status = 0;
  if (::waitpid(child_, &status, WNOHANG) != child_) return 0;
  child_ = -1;
  std::string why = ExitProblem(status);
  *fault = CommandFault(why.empty() ? "it ended before the whole job was sent" : why, "writing to");
  Stop();
  return -1;
}

long CommandSink::Write(const char* data, std::size_t size, Fault* fault) {
  if (fd_ < 0) {
    if (!Start(fault)) return -1;
    delivered_ = 0;  // a new run of the command gets the whole job
  }
  if (delivered_ < job_.size()) {
    long n = Send(job_.data() + delivered_, job_.size() - delivered_, fault);
    if (n > 0) delivered_ += static_cast<std::size_t>(n);
    return n < 0 ? -1 : 0;
  }
  long n = Send(data, size, fault);
  if (n > 0) {
    job_.append(data, static_cast<std::size_t>(n));
    delivered_ += static_cast<std::size_t>(n);
  }
  return n;
}

Progress CommandSink::EndJob(Fault* fault) {
  if (job_.empty() && child_ < 0) return Progress::kDone;
  if (fd_ < 0 && child_ < 0) {
    // A retry: the command runs again on the whole job.
    if (!Start(fault)) return Progress::kFailed;
    delivered_ = 0;
  }
  while (fd_ >= 0 && delivered_ < job_.size()) {
    long n = Send(job_.data() + delivered_, job_.size() - delivered_, fault);
    if (n < 0) return Progress::kFailed;
    if (n == 0) return Progress::kWaiting;
    delivered_ += static_cast<std::size_t>(n);
  }
  if (fd_ >= 0) ::close(fd_);  // the end of its input: the job prints
  fd_ = -1;
  int status = 0;
  if (child_ >= 0) {
    pid_t r = ::waitpid(child_, &status, WNOHANG);
    if (r == 0) return Progress::kWaiting;
    child_ = -1;
    if (r < 0) status = 0;  // already collected elsewhere: nothing to check
  }
  const std::string why = ExitProblem(status);
  if (probe_ >= 0) ::close(probe_);
  probe_ = -1;
  delivered_ = 0;
  if (!why.empty()) {
    *fault = CommandFault(why, "printing the job of");
    return Progress::kFailed;
  }
  job_.clear();
  return Progress::kDone;
}

void CommandSink::AbandonJob() {
  Stop();
  job_.clear();
  delivered_ = 0;
}

void CommandSink::LetGo() {
  if (fd_ >= 0) ::close(fd_);
  if (probe_ >= 0) ::close(probe_);
  fd_ = probe_ = -1;
  child_ = -1;
  job_.clear();
}

}  // namespace printer
