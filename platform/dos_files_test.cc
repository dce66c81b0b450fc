#include "platform/dos_files.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/byte_file.h"
#include "platform/clock.h"
#include "platform/critical_hook.h"
#include "platform/exit.h"
#include "platform/file_access.h"
#include "tests/file_faults.h"
#include "tests/program_test.h"

namespace fs = std::filesystem;

namespace {

// HOME and drive D: point into a fresh temporary tree:
//   home/docs/Report.txt, home/docs/x, d/Fonts/A.SFL, elsewhere/
class DosFilesTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    root_ = (dir_ / "tree").string();
    home_ = root_ + "/home";
    d_ = root_ + "/d";
    fs::create_directories(home_ + "/docs");
    fs::create_directories(d_ + "/Fonts");
    fs::create_directories(root_ + "/elsewhere");
    Put(home_ + "/docs/Report.txt", "old report");
    Put(home_ + "/docs/x", "x");
    Put(d_ + "/Fonts/A.SFL", "font");
    setenv("HOME", home_.c_str(), 1);
    unsetenv("QUIRETTE_DRIVE_C");
    setenv("QUIRETTE_DRIVE_D", d_.c_str(), 1);
    SetExitMessageSink([](const std::string&) {});
  }
  static void Put(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string Get(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Names in dir, to see that nothing was left behind or added.
  static std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  std::string Host(std::string_view name) {
    std::string path;
    int err = 0;
    EXPECT_TRUE(dosfs::HostPath(name, &path, &err)) << name;
    return path;
  }

  std::string root_, home_, d_;
};

TEST_F(DosFilesTest, HostPathMapsDrivesSeparatorsAndTheCaseOfExistingNames) {
  struct Case {
    const char* name;
    std::string want;
  };
  const Case cases[] = {
      {"C:\\DOCS\\REPORT.TXT", home_ + "/docs/Report.txt"},
      {"c:/docs/report.txt", home_ + "/docs/Report.txt"},
      {"C:\\DOCS\\X", home_ + "/docs/x"},
      {"C:DOCS\\X", home_ + "/docs/x"},
      {"C:\\Docs\\NEW.TXT", home_ + "/docs/NEW.TXT"},  // to be created: the name as given
      {"C:\\NODIR\\X", home_ + "/NODIR/X"},
      {"C:\\DOCS\\", home_ + "/docs/"},
      {"C:", home_},
      {"d:\\fonts\\a.sfl", d_ + "/Fonts/A.SFL"},
      {"C:\\DOCS\\..\\DOCS\\X", home_ + "/docs/../docs/x"},
  };
  for (const Case& c : cases) EXPECT_EQ(Host(c.name), c.want) << c.name;

  setenv("QUIRETTE_DRIVE_C", d_.c_str(), 1);
  EXPECT_EQ(Host("C:\\FONTS"), d_ + "/Fonts");
}

TEST_F(DosFilesTest, HostPathPrefersTheExactNameAndOtherwiseTheFirstMatch) {
  Put(home_ + "/docs/readme", "lower");
  Put(home_ + "/docs/README", "upper");
  EXPECT_EQ(Host("C:\\DOCS\\readme"), home_ + "/docs/readme");
  EXPECT_EQ(Host("C:\\DOCS\\Readme"), home_ + "/docs/README");
}

TEST_F(DosFilesTest, AccentedLettersMatchInEitherCase) {
  Put(home_ + "/docs/r\xC3\xA9sum\xC3\xA9.txt", "x");
  // As the form upper-cases it (ASCII letters), and with capital accents.
  EXPECT_EQ(Host("C:\\DOCS\\R\xC3\xA9SUM\xC3\xA9.TXT"), home_ + "/docs/r\xC3\xA9sum\xC3\xA9.txt");
  EXPECT_EQ(Host("C:\\DOCS\\R\xC3\x89SUM\xC3\x89.TXT"), home_ + "/docs/r\xC3\xA9sum\xC3\xA9.txt");
  // A letter beyond ASCII whose small form is an ASCII one (the Kelvin sign)
  // matches it, first in the name too.
  Put(home_ + "/docs/\xE2\x84\xAA" "elvin.txt", "x");
  EXPECT_EQ(Host("C:\\DOCS\\KELVIN.TXT"), home_ + "/docs/\xE2\x84\xAA" "elvin.txt");
}

// A directory that has not changed for a while is listed once for the
// names looked for in it; a change since, or another directory in its
// place, is seen at the next look.
TEST_F(DosFilesTest, AKeptListingSeesEveryChangeToItsDirectory) {
  const LocalTime later{2099, 1, 1, 0, 0, 0};  // every directory looks settled
  SetFixedTimeForTest(&later);
  const std::string docs = home_ + "/docs";
  EXPECT_EQ(Host(docs + "/REPORT.TXT"), docs + "/Report.txt");
  EXPECT_EQ(Host(docs + "/X"), docs + "/x");
  // A file made later bears a later change time: wait for the clock's tick
  // to pass the directory's, then make it.
  struct stat listed, probe;
  ASSERT_EQ(::stat(docs.c_str(), &listed), 0);
  for (int i = 0; i < 100000; ++i) {
    Put(root_ + "/elsewhere/probe", "p");
    ASSERT_EQ(::stat((root_ + "/elsewhere/probe").c_str(), &probe), 0);
    if (probe.st_ctim.tv_sec != listed.st_ctim.tv_sec ||
        probe.st_ctim.tv_nsec != listed.st_ctim.tv_nsec)
      break;
  }
  Put(docs + "/Late.txt", "late");
  EXPECT_EQ(Host(docs + "/LATE.TXT"), docs + "/Late.txt");
  // Another directory under the same name.
  fs::rename(docs, root_ + "/old-docs");
  fs::create_directories(docs);
  Put(docs + "/New.txt", "new");
  EXPECT_EQ(Host(docs + "/NEW.TXT"), docs + "/New.txt");
  EXPECT_EQ(Host(docs + "/REPORT.TXT"), docs + "/REPORT.TXT");  // gone with the old one
  SetFixedTimeForTest(nullptr);
}

TEST_F(DosFilesTest, RelativeNamesAndAnUnmappedDrive) {
  fs::current_path(home_);
  EXPECT_EQ(Host("DOCS\\REPORT.TXT"), "docs/Report.txt");
  EXPECT_EQ(Host("/tmp"), "/tmp");
  std::string path = "unchanged";
  int err = 0;
  EXPECT_FALSE(dosfs::HostPath("E:\\X", &path, &err));
  EXPECT_EQ(err, kErrPathNotFound);
  EXPECT_FALSE(dosfs::FileExists("E:\\X"));
}

TEST_F(DosFilesTest, CurrentDirectoryAndDriveOfNameTheDriveThatHoldsIt) {
  fs::current_path(home_ + "/docs");
  EXPECT_EQ(dosfs::CurrentDirectory(), "C:\\docs");
  EXPECT_EQ(dosfs::DriveOf("REPORT.TXT"), "C:");
  EXPECT_EQ(dosfs::DriveOf("d:\\x"), "D:");
  fs::current_path(home_);
  EXPECT_EQ(dosfs::CurrentDirectory(), "C:\\");
  fs::current_path(d_ + "/Fonts");
  EXPECT_EQ(dosfs::CurrentDirectory(), "D:\\Fonts");
  EXPECT_EQ(dosfs::DriveOf("A.SFL"), "D:");
  fs::current_path(root_ + "/elsewhere");
  EXPECT_EQ(dosfs::CurrentDirectory(), fs::canonical(root_ + "/elsewhere").string());
}

// A file's drive is the one whose directory holds it; where none does, its
// directory stands in: C: only for files under what C: stands for.
TEST_F(DosFilesTest, DriveOfAFileUnderNoDriveIsItsDirectory) {
  const std::string elsewhere = fs::canonical(root_ + "/elsewhere").string();
  EXPECT_EQ(dosfs::DriveOf(home_ + "/docs/x"), "C:");
  EXPECT_EQ(dosfs::DriveOf(d_ + "/Fonts/new.pcl"), "D:");
  EXPECT_EQ(dosfs::DriveOf(root_ + "/elsewhere/out.pcl"), elsewhere);
  fs::current_path(root_ + "/elsewhere");
  EXPECT_EQ(dosfs::DriveOf("lpt1.pcl"), elsewhere);
  EXPECT_EQ(dosfs::DriveOf("../home/docs/x"), "C:");
  setenv("QUIRETTE_DRIVE_C", elsewhere.c_str(), 1);  // C: is no longer HOME
  EXPECT_EQ(dosfs::DriveOf("lpt1.pcl"), "C:");
  EXPECT_EQ(dosfs::DriveOf(home_ + "/docs/x"), fs::canonical(home_ + "/docs").string());
}

TEST_F(DosFilesTest, ExistsRemoveAndRenameMatchNamesCaseInsensitively) {
  EXPECT_TRUE(dosfs::FileExists("C:\\DOCS\\REPORT.TXT"));
  EXPECT_FALSE(dosfs::FileExists("C:\\DOCS\\NONE.TXT"));

  EXPECT_TRUE(dosfs::RenameFile("C:\\DOCS\\REPORT.TXT", "C:\\DOCS\\REPORT.BAK"));
  EXPECT_EQ(Names(home_ + "/docs"), (std::vector<std::string>{"REPORT.BAK", "x"}));
  // A rename never replaces another file, and needs a file to rename.
  EXPECT_FALSE(dosfs::RenameFile("C:\\DOCS\\REPORT.BAK", "C:\\DOCS\\X"));
  EXPECT_FALSE(dosfs::RenameFile("C:\\DOCS\\GONE", "C:\\DOCS\\NEW"));
  EXPECT_EQ(Get(home_ + "/docs/x"), "x");
  // Renaming a file to itself in another case keeps it.
  EXPECT_TRUE(dosfs::RenameFile("C:\\DOCS\\report.bak", "C:\\DOCS\\Report.Bak"));

  EXPECT_TRUE(dosfs::RemoveFile("c:\\docs\\report.bak"));
  EXPECT_FALSE(dosfs::RemoveFile("c:\\docs\\report.bak"));
  EXPECT_EQ(Names(home_ + "/docs"), (std::vector<std::string>{"x"}));
}

TEST_F(DosFilesTest, WriteFileReplacingPutsTheWholeFileInPlaceOfItsMatch) {
  chmod((home_ + "/docs/Report.txt").c_str(), 0640);
  EXPECT_EQ(dosfs::WriteFileReplacing("C:\\DOCS\\REPORT.TXT", "new report"), 0);
  EXPECT_EQ(Get(home_ + "/docs/Report.txt"), "new report");
  EXPECT_EQ(fs::status(home_ + "/docs/Report.txt").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(dosfs::WriteFileReplacing("C:\\DOCS\\NEW.TXT", ""), 0);
  EXPECT_EQ(Names(home_ + "/docs"), (std::vector<std::string>{"NEW.TXT", "Report.txt", "x"}));
}

TEST_F(DosFilesTest, WriteFileReplacingFailuresKeepTheOldFileAndLeaveNoTemporaryFile) {
  struct Case {
    const char* what;
    const char* name;
    FileCall call;
    int err;  // injected; 0 for none
    int want;
  };
  const Case cases[] = {
      {"parent is a regular file", "C:\\DOCS\\X\\Y", FileCall::kCreate, 0, kErrPathNotFound},
      {"target is a directory", "C:\\DOCS", FileCall::kCreate, 0, kErrAccessDenied},
      {"unmapped drive", "E:\\Y", FileCall::kCreate, 0, kErrPathNotFound},
      {"create refused", "C:\\DOCS\\REPORT.TXT", FileCall::kCreate, EACCES, kErrAccessDenied},
      {"disk full", "C:\\DOCS\\REPORT.TXT", FileCall::kWrite, ENOSPC, kErrDiskWrite},
      {"write protected, aborted", "C:\\DOCS\\REPORT.TXT", FileCall::kCreate, EROFS, 150},
      {"write fault, aborted", "C:\\DOCS\\REPORT.TXT", FileCall::kWrite, EIO, 160},
  };
  const auto before = Names(home_ + "/docs");
  for (const Case& c : cases) {
    if (c.err) FailFileCallsForTest(c.call, c.err, 1);
    EXPECT_EQ(dosfs::WriteFileReplacing(c.name, "new"), c.want) << c.what;
    EXPECT_EQ(Get(home_ + "/docs/Report.txt"), "old report") << c.what;
    EXPECT_EQ(Names(home_ + "/docs"), before) << c.what;
    EXPECT_EQ(Names(home_), (std::vector<std::string>{"docs"})) << c.what;
    ClearFileFaultsForTest();
  }
}

int g_raised = 0;
int g_last_code = -1;
std::string g_last_device;
bool RetryOnce(const Fault& fault) {
  g_last_code = fault.code;
  g_last_device = fault.device;
  return ++g_raised == 1;
}

TEST_F(DosFilesTest, AWriteProtectedDiskIsRetriedWhenTheUserAsks) {
  g_raised = 0;
  SetCriticalErrorHandler(RetryOnce);
  FailFileCallsForTest(FileCall::kCreate, EROFS, 1);
  EXPECT_EQ(dosfs::WriteFileReplacing("d:\\fonts\\a.sfl", "new font"), 0);
  EXPECT_EQ(g_raised, 1);
  EXPECT_EQ(g_last_code, kCritWriteProtect);
  EXPECT_EQ(g_last_device, "D:");
  EXPECT_EQ(Get(d_ + "/Fonts/A.SFL"), "new font");

  // A failed write goes on from where it stopped.
  g_raised = 0;
  FailFileCallsForTest(FileCall::kWrite, EIO, 1);
  EXPECT_EQ(dosfs::WriteFileReplacing("d:\\fonts\\a.sfl", "newer font"), 0);
  EXPECT_EQ(g_last_code, kCritWriteFault);
  EXPECT_EQ(Get(d_ + "/Fonts/A.SFL"), "newer font");
  EXPECT_EQ(Names(d_ + "/Fonts"), (std::vector<std::string>{"A.SFL"}));
}

TEST_F(DosFilesTest, AReadFaultIsRetriedOrEndsWithRunTimeError161) {
  g_raised = 0;
  SetCriticalErrorHandler(RetryOnce);
  {
    ByteFile f;
    ASSERT_TRUE(f.Open("C:\\DOCS\\REPORT.TXT"));
    FailFileCallsForTest(FileCall::kRead, EIO, 1);
    EXPECT_EQ(f.ReadByte(), 'o');
    EXPECT_EQ(g_last_code, kCritReadFault);
    EXPECT_EQ(g_last_device, "C:");
  }
  ByteFile f;
  ASSERT_TRUE(f.Open("C:\\DOCS\\REPORT.TXT"));
  FailFileCallsForTest(FileCall::kRead, EIO, 1);  // the handler now answers abort
  try {
    f.ReadByte();
    ADD_FAILURE() << "no end";
  } catch (const ProgramExit& e) {
    EXPECT_EQ(e.code, 161);
    EXPECT_EQ(LastExitMessage(), "Runtime error 161 at reading C:\\DOCS\\REPORT.TXT.");
  }
}

}  // namespace

namespace {

TEST_F(DosFilesTest, ReadWholeFileReadsRegularFilesOnly) {
  std::string bytes = "stale";
  ASSERT_TRUE(dosfs::ReadWholeFile("C:\\DOCS\\REPORT.TXT", &bytes));
  EXPECT_EQ(bytes, "old report");
  // A directory or a device of that name is passed over like a missing file.
  EXPECT_FALSE(dosfs::ReadWholeFile("C:\\docs", &bytes));
  EXPECT_FALSE(dosfs::ReadWholeFile("/dev/zero", &bytes));
  EXPECT_FALSE(dosfs::ReadWholeFile("C:\\DOCS\\MISSING", &bytes));
}

}  // namespace

namespace {

// Every reader of a named file: the settings files, the editor's text and
// the text to print. A FIFO or a directory under such a name must read as a
// file that cannot be opened, at once. While the test runs a writer keeps
// knocking on the FIFO, so a reader that waited in open would get an empty
// file instead of hanging the test.
TEST_F(DosFilesTest, NamesOfAFifoOrADirectoryCannotBeOpenedAndNeverWait) {
  const std::string fifo = home_ + "/docs/pipe.txt";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::atomic<bool> done{false};
  std::thread knocker([&] {
    while (!done) {
      int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  for (const char* name : {"C:\\DOCS\\PIPE.TXT", "C:\\DOCS"}) {
    SCOPED_TRACE(name);
    std::string bytes;
    EXPECT_FALSE(dosfs::ReadWholeFile(name, &bytes));
    EXPECT_EQ(dosfs::ReadFileLimited(name, 1000, &bytes), dosfs::kReadCannotOpen);
    ByteFile file;
    EXPECT_FALSE(file.Open(name));
    EXPECT_FALSE(file.IsOpen());
  }
  done = true;
  knocker.join();
  ByteFile file;
  ASSERT_TRUE(file.Open("C:\\DOCS\\REPORT.TXT"));
  EXPECT_EQ(file.ReadByte(), 'o');
}

}  // namespace
