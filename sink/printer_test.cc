#include "sink/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "platform/console.h"
#include "platform/critical_hook.h"
#include "platform/exit.h"
#include "platform/headless_backend.h"
#include "platform/keys.h"
#include "platform/signals.h"
#include "sink/device_sink.h"
#include "tests/program_test.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class PrinterSinkTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    SetExitMessageSink([](const std::string&) {});
    console::SetBackend(&keys);
    dir = dir_ / "printer";
    fs::create_directories(dir);
  }
  static printer::JobInfo FrontJob() {
    printer::JobInfo job;
    job.pass = printer::Pass::kFront;
    return job;
  }
  std::size_t Entries() {
    std::size_t n = 0;
    for (auto it = fs::directory_iterator(dir); it != fs::directory_iterator(); ++it) ++n;
    return n;
  }
  bool OpenOn(const std::string& target) {
    setenv("QUIRETTE_LPT1", target.c_str(), 1);
    error = 0;
    place.clear();
    return printer::Open(&error, &place);
  }

  HeadlessBackend keys;
  fs::path dir;
  int error = 0;
  std::string place;
};

TEST_F(PrinterSinkTest, FileSinkHoldsTheWholeRunOnlyOnceTheRunEnds) {
  const fs::path out = dir / "out.pcl";
  std::ofstream(out) << "old contents";
  ASSERT_TRUE(OpenOn(out.string()));
  printer::BeginJob(FrontJob());
  printer::Write("front");
  printer::EndJob();
  EXPECT_EQ(Slurp(out), "old contents");  // written beside until the run ends
  ASSERT_TRUE(printer::Open(&error, &place));  // the soft-font stream, say
  printer::Write("+fonts");
  printer::Close();
  EXPECT_EQ(Slurp(out), "front+fonts");
  EXPECT_EQ(Entries(), 1u);
}

// Where the file system has unnamed files, the output has no name until the
// run ends, so a run killed outright leaves nothing beside the file.
TEST_F(PrinterSinkTest, FileSinkOutputHasNoNameWhileTheRunGoesOn) {
  const int probe = ::open(dir.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
  if (probe < 0) GTEST_SKIP() << "no unnamed files on this file system";
  ::close(probe);
  const fs::path out = dir / "out.pcl";
  std::ofstream(out) << "old contents";
  ASSERT_TRUE(OpenOn(out.string()));
  printer::BeginJob(FrontJob());
  printer::Write("front");
  printer::EndJob();
  EXPECT_EQ(Entries(), 1u);
  printer::Close();
  EXPECT_EQ(Slurp(out), "front");
  EXPECT_EQ(Entries(), 1u);
}

// Every way a run can end without printing leaves the previous file as it
// was, and nothing beside it.
TEST_F(PrinterSinkTest, FileSinkLeavesThePreviousFileWhenNothingWasPrinted) {
  const fs::path out = dir / "out.pcl";
  struct Case {
    const char* how;
    std::function<void()> end;
  };
  const Case cases[] = {
      {"quit from the form: a reset and no job",
       [] {
         printer::Write("\x1b" "E");
         printer::FinishRun();
       }},
      {"no byte at all", [] { printer::Close(); }},
      {"the program ends without closing", [] { printer::Reset(); }},
      {"a job begun, and the program killed", [&] {
         printer::BeginJob(FrontJob());
         printer::Write("front");
         printer::Drain();
         printer::Reset();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    std::ofstream(out) << "old contents";
    ASSERT_TRUE(OpenOn(out.string()));
    c.end();
    EXPECT_EQ(Slurp(out), "old contents");
    EXPECT_EQ(Entries(), 1u);
    printer::Reset();
  }
}

TEST_F(PrinterSinkTest, FileSinkKeepsTheModeAndReplacesTheTargetOfALink) {
  const fs::path target = dir / "real.pcl";
  const fs::path link = dir / "lpt1.pcl";
  std::ofstream(target) << "old";
  fs::permissions(target, fs::perms(0640));
  fs::create_symlink("real.pcl", link);
  ASSERT_TRUE(OpenOn(link.string()));
  EXPECT_EQ(printer::Where(), fs::canonical(target).string());
  printer::BeginJob(FrontJob());
  printer::Write("new");
  printer::FinishRun();
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(Slurp(target), "new");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640));
}

// Two programs printing into one file: each leaves a whole stream, the
// later one wins, never a mix.
TEST_F(PrinterSinkTest, TwoRunsIntoOneFileNeverMix) {
  const fs::path out = dir / "out.pcl";
  auto open = [&] {
    auto sink = printer::MakeSink(out.string());
    printer::Fault fault;
    EXPECT_TRUE(sink->Open(&fault)) << fault.place;
    sink->BeginJob(FrontJob());
    return sink;
  };
  auto first = open();
  auto second = open();
  printer::Fault fault;
  const std::string a(100000, 'a'), b(300, 'b');
  EXPECT_EQ(first->Write(a.data(), a.size(), &fault), long(a.size()));
  EXPECT_EQ(second->Write(b.data(), b.size(), &fault), long(b.size()));
  EXPECT_TRUE(second->EndRun(&fault));
  EXPECT_EQ(Slurp(out), b);
  EXPECT_TRUE(first->EndRun(&fault));
  EXPECT_EQ(Slurp(out), a);
}

TEST_F(PrinterSinkTest, BufferedBytesReachTheSinkBeforeTheProgramWaits) {
  const fs::path fifo = dir / "lp.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(OpenOn(fifo.string()));
  printer::Write("pages");
  printer::Flush();  // a small group stays buffered
  char got[8] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), -1);
  std::string seen;
  keys.Press(13);
  console::SetBeforeWaitHook([&] {
    printer::EndJob();
    ssize_t n = ::read(reader, got, sizeof got);
    seen.assign(got, n > 0 ? std::size_t(n) : 0);
  });
  console::ReadKey();
  EXPECT_EQ(seen, "pages");
  ::close(reader);
}

TEST_F(PrinterSinkTest, DevNullIsAPrinterThatIsAlwaysReady) {
  ASSERT_TRUE(OpenOn("/dev/null"));
  EXPECT_EQ(printer::Status() & 0x80, 0x80);
  printer::Write(std::string(200000, 'x'));
  printer::EndJob();
  printer::Close();
  EXPECT_EQ(LastExitMessage(), "");
}

TEST_F(PrinterSinkTest, ADirectoryIsNoPrinterFile) {
  EXPECT_FALSE(OpenOn(dir.string()));
  EXPECT_EQ(error, 5);
  EXPECT_EQ(place, "opening the printer " + dir.string() + " (Is a directory)");
  EXPECT_TRUE(fs::is_directory(dir));
}

// Links that lead round in a loop are no printer file either: refused as a
// directory is, and left as they were rather than replaced by a file.
TEST_F(PrinterSinkTest, ALoopOfSymbolicLinksIsNoPrinterFile) {
  const fs::path self = dir / "self.pcl", a = dir / "a.pcl", b = dir / "b.pcl";
  fs::create_symlink(self, self);
  fs::create_symlink(b, a);
  fs::create_symlink(a, b);
  for (const fs::path& link : {self, a}) {
    SCOPED_TRACE(link);
    EXPECT_FALSE(OpenOn(link.string()));
    EXPECT_EQ(error, 5);
    EXPECT_EQ(place,
              "opening the printer " + link.string() + " (Too many levels of symbolic links)");
    printer::Close();
    EXPECT_TRUE(fs::is_symlink(link));
  }
  EXPECT_EQ(Entries(), 3u);  // nothing written beside them
}

TEST_F(PrinterSinkTest, MissingDeviceIsNeverCreatedAsAFile) {
  const std::string missing = "/dev/quirette-no-such-printer";
  EXPECT_FALSE(OpenOn(missing));
  EXPECT_EQ(error, 152);  // not ready, and no one to retry
  EXPECT_FALSE(fs::exists(missing));
}

TEST_F(PrinterSinkTest, FifoWithoutReaderFailsAtOnceAndSaysWhy) {
  const fs::path fifo = dir / "lp.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(OpenOn(fifo.string()));
  EXPECT_EQ(error, 152);
  EXPECT_NE(place.find("no program is reading"), std::string::npos) << place;
}

TEST_F(PrinterSinkTest, FifoWithReaderGetsTheBytes) {
  const fs::path fifo = dir / "lp.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(OpenOn(fifo.string()));
  printer::Write(
      "\x1b"
      "E");
  printer::EndJob();
  char got[8] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 2);
  EXPECT_EQ(std::string(got),
            "\x1b"
            "E");
  ::close(reader);
}

TEST_F(PrinterSinkTest, SpoolerCommandGetsOneJobPerWaitEachWithThePrologue) {
  const fs::path out = dir / "jobs";
  ASSERT_TRUE(OpenOn("|{ printf '<job>'; cat; printf '</job>'; } >> '" + out.string() + "'"));
  // Nothing written yet: waiting starts no empty job.
  keys.Press(13);
  console::ReadKey();
  EXPECT_FALSE(fs::exists(out));

  printer::Write("HEAD");
  printer::SetJobPrologue("PRO");  // for the jobs after this one
  printer::Write("front");
  keys.Press(13);
  console::ReadKey();
  EXPECT_EQ(Slurp(out), "<job>HEADfront</job>");  // printed before the user is asked

  printer::Write("back");
  printer::KeepJobAcrossWaits(true);  // the title question
  keys.Press('y');
  console::ReadKey();
  printer::Write("title");
  printer::KeepJobAcrossWaits(false);
  keys.Press(13);
  console::ReadKey();
  printer::Write("reset");
  printer::Close();
  EXPECT_EQ(Slurp(out), "<job>HEADfront</job><job>PRObacktitle</job><job>PROreset</job>");
}

TEST_F(PrinterSinkTest, SpoolerThatFailsIsAWriteFaultNotASilentLoss) {
  struct Case {
    const char* command;
    const char* why;
  };
  const Case cases[] = {
      {"|cat > /dev/null; echo 'lp: no such queue' >&2; exit 3",
       "exit status 3: lp: no such queue"},
      {"|/nonexistent/spooler", "exit status 127"},
      {"|exit 0", "it ended without reading the whole job"},
  };
  for (const Case& c : cases) {
    printer::Reset();
    ResetExitState();
    ASSERT_TRUE(OpenOn(c.command));
    printer::Write("job");
    try {
      printer::EndJob();
      ADD_FAILURE() << c.command;
    } catch (const ProgramExit& e) {
      EXPECT_EQ(e.code, 160) << c.command;
    }
    EXPECT_EQ(LastExitMessage().rfind("Runtime error 160 at ", 0), 0u) << LastExitMessage();
    EXPECT_NE(LastExitMessage().find(c.why), std::string::npos) << LastExitMessage();
  }
}

TEST_F(PrinterSinkTest, SpoolerThatStopsReadingIsAWriteFault) {
  ASSERT_TRUE(OpenOn("|exit 0"));
  printer::Write(std::string(4 << 20, 'x'));
  EXPECT_THROW(printer::Drain(), ProgramExit);
  EXPECT_EQ(LastExitMessage().rfind("Runtime error 160 at ", 0), 0u) << LastExitMessage();
}

std::string lastDevice;
int faults = 0;
bool RetryOnce(const Fault& fault) {
  lastDevice = fault.device + "/" + std::to_string(fault.code);
  return ++faults == 1;
}

TEST_F(PrinterSinkTest, RetriedSpoolerJobIsSentWholeExactlyOnce) {
  const fs::path out = dir / "jobs";
  const fs::path flag = dir / "flag";
  ASSERT_TRUE(OpenOn("|if [ -e '" + flag.string() + "' ]; then cat >> '" + out.string() +
                     "'; else touch '" + flag.string() + "'; exit 1; fi"));
  faults = 0;
  SetCriticalErrorHandler(RetryOnce);
  printer::Write(std::string(300000, 'a') + "end");
  printer::EndJob();
  EXPECT_EQ(faults, 1);
  EXPECT_EQ(lastDevice, "LPT1/10");
  EXPECT_EQ(Slurp(out), std::string(300000, 'a') + "end");
}

// A sink whose every request goes unanswered: it looks at the keyboard as
// it waits, and gives up with a stopped fault once the user asks.
class SilentSink : public printer::Sink {
 public:
  explicit SilentSink(bool silentOpen) : silentOpen_(silentOpen) {
    info_.waitsFor = "the printer (silent)";
  }
  bool Open(printer::Fault* fault) override { return !silentOpen_ || Wait(fault); }
  long Write(const char*, std::size_t, printer::Fault* fault) override {
    return Wait(fault) ? 0 : -1;
  }
  int looks = 0;

 private:
  bool Wait(printer::Fault* fault) {
    for (; looks < 1000; ++looks) {
      if (printer::UserStopsWaiting()) {
        fault->stopped = true;
        fault->code = kCritNotReady;
        return false;
      }
    }
    return true;
  }
  bool silentOpen_;
};

// Esc while a request is outstanding ends the wait without a retry box: at
// start-up it ends the program as Esc on the job form does; in a job it
// stops the job as a wait does.
TEST_F(PrinterSinkTest, EscWhileARequestIsOutstandingStopsItWithoutABox) {
  int boxes = 0;
  static int* counted;
  counted = &boxes;
  SetCriticalErrorHandler([](const Fault&) { return ++*counted, false; });

  keys.PressAfterPolls(5, KeyEsc);
  printer::Reset();
  setenv("QUIRETTE_LPT1", (dir / "unused.pcl").c_str(), 1);
  printer::SetSinkMaker([](std::string_view) { return std::make_unique<SilentSink>(true); });
  int error = 0;
  std::string place;
  try {
    printer::Open(&error, &place);
    ADD_FAILURE() << "Esc did not end the program";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 0);
  }
  printer::SetSinkMaker(nullptr);

  printer::Install(std::make_unique<SilentSink>(false));
  bool hookSaidStop = false;
  printer::SetWaitHook([&] { return hookSaidStop = true; });
  printer::BeginJob(FrontJob());
  printer::Write("front");
  EXPECT_FALSE(printer::EndJob());
  EXPECT_TRUE(hookSaidStop);
  EXPECT_EQ(boxes, 0);
}

// True while the process runs (a zombie that nothing collects has ended).
bool Runs(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const std::size_t after = all.rfind(')');
  return after != std::string::npos && after + 2 < all.size() && all[after + 2] != 'Z';
}

// A stopped job ends everything its command started, not only the shell:
// a program it runs, and one that ignores SIGTERM too. Neither gets the end
// of its input first, which would tell it the job is whole.
TEST_F(PrinterSinkTest, AStoppedJobEndsTheCommandsWholeProcessGroup) {
  const fs::path pids = dir / "pids";
  const fs::path printed = dir / "printed";
  ASSERT_TRUE(OpenOn("|sleep 60 & echo $! > '" + pids.string() +
                     ".1'; (trap '' TERM; exec sleep 60) & "
                     "echo $! > '" +
                     pids.string() + ".2'; cat > /dev/null && touch '" + printed.string() +
                     "'; wait"));
  printer::BeginJob(FrontJob());
  printer::Write("front pass");
  printer::Drain();
  pid_t child[2] = {0, 0};
  for (int i = 0; i < 500 && !fs::exists(pids.string() + ".2"); ++i) ::usleep(10 * 1000);
  std::ifstream(pids.string() + ".1") >> child[0];
  std::ifstream(pids.string() + ".2") >> child[1];
  ASSERT_GT(child[0], 0);
  ASSERT_GT(child[1], 0);
  EXPECT_TRUE(Runs(child[0]) && Runs(child[1]));
  EXPECT_TRUE(printer::AbandonJob());
  EXPECT_FALSE(Runs(child[0]));
  EXPECT_FALSE(Runs(child[1]));  // SIGKILL after the grace
  EXPECT_FALSE(fs::exists(printed));
}

// A SIGTERM ends the program through the exit chain at once, without
// waiting for a spooler command that goes on: one that has read its whole
// job and does not end (a network copy waiting for the printer to hang up),
// and one that reads nothing while the program writes. Each command marks
// when it ends; the program must have ended before that. Run in a child:
// the handlers are the program's, not the test binary's.
TEST_F(PrinterSinkTest, ASignalEndsTheProgramWithoutWaitingForTheSpoolerCommand) {
  const fs::path ended = dir / "ended";
  struct Case {
    std::string command;
    std::size_t bytes;
  };
  const Case cases[] = {
      {"|cat > /dev/null; sleep 10; touch '" + ended.string() + "'", 3},
      {"|sleep 10; touch '" + ended.string() + "'", 4 << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ResetExitState();
      InstallSignalHandlers();
      if (!OpenOn(c.command)) _exit(90);
      printer::Write(std::string(c.bytes, 'x'));
      if (fork() == 0) {  // the signal comes from outside, while the program waits
        ::usleep(200 * 1000);
        ::kill(getppid(), SIGTERM);
        _exit(0);
      }
      try {
        printer::EndJob();
        printer::Close();
      } catch (const ProgramExit& e) {
        _exit(e.code);
      }
      _exit(91);  // the wait outlasted the signal
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    EXPECT_FALSE(fs::exists(ended));
  }
}

// The program's sink maker builds the sink for every value, the reset
// printer's too; without one every value is of this layer's kinds.
TEST_F(PrinterSinkTest, TheSinkMakerBuildsEveryValue) {
  struct Named : printer::Sink {
    explicit Named(std::string_view t) { info_.where = "named " + std::string(t); }
    bool Open(printer::Fault*) override { return true; }
    long Write(const char*, std::size_t size, printer::Fault*) override { return long(size); }
  };
  printer::SetSinkMaker([](std::string_view t) { return std::make_unique<Named>(t); });
  printer::Reset();
  ASSERT_TRUE(OpenOn("test:x"));
  EXPECT_EQ(printer::Where(), "named test:x");
  printer::SetSinkMaker(nullptr);
  printer::Reset();
  EXPECT_EQ(printer::MakeSink("|lp")->Info().where, "");  // a spooler command names no file
  EXPECT_EQ(printer::MakeSink("test:laser")->Info().where,
            fs::current_path().string() + "/test:laser");
}

// Through the interface: a printer that takes nothing more is told by a
// write that takes nothing, never by a write that blocks; a full device is
// out of paper in the system's words.
TEST_F(PrinterSinkTest, EachKindHandsOnWithoutEverBlocking) {
  const fs::path fifo = dir / "lp.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // reads nothing
  ASSERT_GE(reader, 0);
  const std::string block(4096, 'x');
  for (const std::string& target : {fifo.string(), std::string("|sleep 5")}) {
    SCOPED_TRACE(target);
    auto sink = printer::MakeSink(target);
    printer::Fault fault;
    ASSERT_TRUE(sink->Open(&fault)) << fault.place;
    auto job = sink->BeginJob(FrontJob());
    long total = 0, n = 0;
    for (int i = 0; i < 1000 && (n = sink->Write(block.data(), block.size(), &fault)) > 0; ++i) total += n;
    EXPECT_EQ(n, 0) << fault.place;  // the pipe is full: no room, no wait
    EXPECT_GE(total, 4096);
    job->Cancel();
  }
  ::close(reader);

  auto full = printer::MakeSink("/dev/full");
  printer::Fault fault;
  ASSERT_TRUE(full->Open(&fault));
  EXPECT_EQ(full->Write(block.data(), block.size(), &fault), -1);
  EXPECT_EQ(fault.code, kCritOutOfPaper);
  EXPECT_EQ(fault.reason, "No space left on device");
  auto null = printer::MakeSink("/dev/null");
  ASSERT_TRUE(null->Open(&fault));
  EXPECT_EQ(null->Write(block.data(), block.size(), &fault), long(block.size()));
}

TEST(PrinterStatus, BusyBitFromParallelAndUsbStatus) {
  struct Case {
    unsigned major;
    int raw;
    bool notBusy;
  };
  const Case cases[] = {
      {6, 0xD8, true},     // lp: not busy, selected, no error
      {6, 0x58, false},    // lp: busy
      {6, 0xB0, true},     // lp: bit 7 alone decides, paper out or not
      {180, 0x18, true},   // usb: selected, no error, paper present
      {180, 0x38, false},  // usb: paper out
      {180, 0x10, false},  // usb: error
      {180, 0x08, false},  // usb: not selected
      {4, 0x00, true},     // not a printer driver: ready
  };
  for (const Case& c : cases) {
    EXPECT_EQ((printer::StatusFromDevice(c.major, c.raw) & 0x80) != 0, c.notBusy)
        << c.major << " " << std::hex << c.raw;
  }
}

TEST(PrinterStatus, AFailedDeviceWriteTakesItsFaultFromTheStatusLines) {
  struct Case {
    uint8_t status;
    int code;  // -1: the write's own error stands
    std::string reason;
  };
  const Case cases[] = {
      {0xB8, kCritOutOfPaper, "Input/output error"},  // paper out, whatever else
      {0x28, kCritOutOfPaper, "Input/output error"},
      {0x48, kCritNotReady, "Input/output error"},    // off line
      {0x00, kCritNotReady, "Input/output error"},
      {0x18, kCritGeneralFailure, "printer status 0x18"},  // the error line alone
      {0x90, -1, "Input/output error"},                    // ready: nothing to add
  };
  for (const Case& c : cases) {
    printer::Fault fault;
    fault.code = kCritNotReady;
    fault.reason = "Input/output error";
    const bool named = printer::DeviceSink::FaultFromStatus(c.status, &fault);
    EXPECT_EQ(named, c.code >= 0) << std::hex << int{c.status};
    EXPECT_EQ(fault.code, named ? c.code : kCritNotReady) << std::hex << int{c.status};
    EXPECT_EQ(fault.reason, c.reason) << std::hex << int{c.status};
  }
}

}  // namespace
