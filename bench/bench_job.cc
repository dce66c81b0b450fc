// One whole job through the real run sequence on the headless console:
// F2 on the job form, Enter at the re-feed prompt, "n" at the title
// question, a key at the end.
//
//   bench_job TEXT OUTPUT          the job as on a terminal nobody types at:
//                                  engine CPU and wall time, peak memory
//   bench_job --polls TEXT OUTPUT  the job on a backend that answers every
//                                  poll: how many times the engine asked
//   bench_job --poll-time TEXT     the time the engine's polls take on TEXT
//   bench_job --esc TEXT OUTPUT    Esc pressed 1 ms into the job: the time
//                                  from the press to the end of the program,
//                                  and whether the job stopped before its end
//
// An OUTPUT ending in .pdf gets the job drawn as PDF, as the program does.
// Each prints one line of key=value pairs.
#include <poll.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/process_figures.h"
#include "cups/cups_sink.h"
#include "platform/args.h"
#include "platform/console.h"
#include "platform/headless_backend.h"
#include "platform/keys.h"
#include "run/run_sequence.h"
#include "sink/printer.h"

namespace {

double CpuSeconds() {
  timespec ts;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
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

// The idle terminal on which Esc is pressed a moment after F2 started the
// job; records when the key became there to be seen.
class EscTerminalBackend : public IdleTerminalBackend {
 public:
  explicit EscTerminalBackend(double delay) : delay_(delay) {}
  void FetchKeys(std::deque<uint8_t>& queue, int timeout_ms) override {
    if (timeout_ms != 0) {
      IdleTerminalBackend::FetchKeys(queue, timeout_ms);
      if (press_at < 0) press_at = WallSeconds() + delay_;
      return;
    }
    IdleTerminalBackend::FetchKeys(queue, 0);
    if (!pressed && press_at >= 0 && WallSeconds() >= press_at) {
      queue.push_back(27);
      pressed = true;
    }
  }
  double press_at = -1;
  bool pressed = false;

 private:
  double delay_;
};

void ScriptJob(HeadlessBackend& keys) {
  keys.PressExtended(ScanF2);
  keys.Press(KeyEnter);
  keys.Press('n');
  keys.Press(' ');
}

// What the engine's keyboard polling costs on this text, in seconds: the
// polls of the scan and both passes replayed on their own, one for each line
// as the scan and the passes ask between lines (a wrapped line asks once
// more), on the terminal's throttled console. The best of a few rounds, less
// the same walk without the polls.
double PollSeconds(const char* name) {
  std::FILE* f = std::fopen(name, "rb");
  if (!f) return 0;
  long lines = 0;
  bool open = false;
  for (int c; (c = std::fgetc(f)) != EOF;) {
    open = c != '\n';
    if (!open) ++lines;
  }
  if (open) ++lines;
  std::fclose(f);

  IdleTerminalBackend idle;
  console::SetBackend(&idle);
  long seen = 0;
  auto replay = [&](bool poll) {
    double start = CpuSeconds();
    for (int pass = 0; pass < 3; ++pass) {
      for (long line = 0; line < lines; ++line) {
        seen += poll && console::KeyPressedInLoop() ? 1 : 0;
        // A line's work stands between two polls: no merging them.
        asm volatile("" ::: "memory");
      }
    }
    return CpuSeconds() - start;
  };
  double best = 1e9, walk = 1e9;
  for (int round = 0; round < 7; ++round) {
    best = std::min(best, replay(true));
    walk = std::min(walk, replay(false));
  }
  console::SetBackend(nullptr);
  return seen >= 0 && best > walk ? best - walk : 0.0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: bench_job [--polls|--esc] TEXT OUTPUT | bench_job --poll-time TEXT\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // An OUTPUT ending in .pdf is drawn as PDF, as by the program.
  printer::SetSinkMaker([](std::string_view target) { return cups::MakeSink(target, nullptr); });
  if (argc == 3 && std::strcmp(argv[1], "--poll-time") == 0) {
    std::printf("poll_s=%.6f\n", PollSeconds(argv[2]));
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "--esc") == 0) {
    setenv("QUIRETTE_LPT1", argv[3], 1);
    SetArgs({argv[2]});
    EscTerminalBackend keys(0.001);
    ScriptJob(keys);
    console::SetBackend(&keys);
    int code = RunProgram();
    double ended = WallSeconds();
    console::SetBackend(nullptr);
    // Keys left over: the job stopped early and did not ask for them.
    std::printf("exit=%d esc_ms=%.3f stopped=%s\n", code, (ended - keys.press_at) * 1e3,
                keys.KeysLeft() ? "yes" : "no");
    return code;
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
