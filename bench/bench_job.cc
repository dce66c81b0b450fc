// One whole job through the real run sequence on the headless console:
// F2 on the job form, Enter at the re-feed prompt, "n" at the title
// question, a key at the end.
//
//   bench_job TEXT OUTPUT          the job as on a terminal nobody types at:
//                                  engine CPU and wall time, peak memory
//   bench_job --polls TEXT OUTPUT  the job on a backend that answers every
//                                  poll: how many times the engine asked
//   bench_job --poll-cost          the cost of one "key available?" call
//
// Each prints one line of key=value pairs.
#include <poll.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/args.h"
#include "platform/console.h"
#include "platform/headless_backend.h"
#include "run/run_sequence.h"
#include "ui/keys.h"

namespace {

double CpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double WallSeconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Behaves as the terminal does when nobody types: polls are throttled by the
// console, and each real look at the keyboard costs one system call. Waits
// get the scripted keys.
class IdleTerminalBackend : public HeadlessBackend {
 public:
  IdleTerminalBackend() {
    if (pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~IdleTerminalBackend() override {
    close(fds_[0]);
    close(fds_[1]);
  }
  bool ThrottlePolls() const override { return true; }
  void FetchKeys(std::deque<uint8_t>& queue, int timeout_ms) override {
    if (timeout_ms != 0) {
      HeadlessBackend::FetchKeys(queue, timeout_ms);
      return;
    }
    ++looks;
    pollfd p{fds_[0], POLLIN, 0};
    (void)poll(&p, 1, 0);
  }
  long looks = 0;

 private:
  int fds_[2];
};

void ScriptJob(HeadlessBackend& keys) {
  keys.PressExtended(ScanF2);
  keys.Press(KeyEnter);
  keys.Press('n');
  keys.Press(' ');
}

// The cost of one "key available?" call as the engine makes it, in seconds.
double PollCost() {
  IdleTerminalBackend idle;
  console::SetBackend(&idle);
  constexpr long kCalls = 20'000'000;
  long seen = 0;
  double start = CpuSeconds();
  for (long i = 0; i < kCalls; ++i) {
    seen += console::KeyPressedInLoop() ? 1 : 0;
    // As in the engine, other work stands between two calls: no merging them.
    asm volatile("" ::: "memory");
  }
  double cost = (CpuSeconds() - start) / static_cast<double>(kCalls);
  console::SetBackend(nullptr);
  return seen >= 0 ? cost : 0.0;
}

int Usage() {
  std::fprintf(stderr, "usage: bench_job [--polls] TEXT OUTPUT | bench_job --poll-cost\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--poll-cost") == 0) {
    std::printf("poll_cost_ns=%.3f\n", PollCost() * 1e9);
    return 0;
  }
  const bool count_polls = argc == 4 && std::strcmp(argv[1], "--polls") == 0;
  if (argc != 3 && !count_polls) return Usage();
  const char* text = argv[argc - 2];
  setenv("QUIRETTE_LPT1", argv[argc - 1], 1);
  SetArgs({text});

  if (count_polls) {
    HeadlessBackend keys;
    ScriptJob(keys);
    console::SetBackend(&keys);
    int code = RunProgram();
    console::SetBackend(nullptr);
    std::printf("exit=%d polls=%ld\n", code, keys.Polls());
    return code;
  }

  IdleTerminalBackend keys;
  ScriptJob(keys);
  console::SetBackend(&keys);
  double cpu0 = CpuSeconds(), wall0 = WallSeconds();
  int code = RunProgram();
  double cpu = CpuSeconds() - cpu0, wall = WallSeconds() - wall0;
  console::SetBackend(nullptr);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("exit=%d engine_cpu=%.6f engine_wall=%.6f peak_kib=%ld looks=%ld\n", code, cpu, wall,
              usage.ru_maxrss, keys.looks);
  return code;
}
