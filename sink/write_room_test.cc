// A disk that fills up: files the program rewrites keep their previous
// version, and a printer write cut short goes on from where it stopped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "editor/editor_kit.h"
#include "platform/console.h"
#include "platform/critical_hook.h"
#include "platform/exit.h"
#include "platform/headless_backend.h"
#include "settings/settings.h"
#include "settings/settings_files.h"
#include "sink/printer.h"
#include "tests/file_faults.h"
#include "tests/program_test.h"

namespace {

// Printer, console and exit state belong to the whole process, so they are reset on both sides of
// a test; a leftover write limit or error handler would reach the next one.
class WriteRoomTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ResetExitState();
    // Exit messages go to an empty sink and are read back through LastExitMessage.
    SetExitMessageSink([](const std::string&) {});
    printer::Reset();
    console::Reset();
    console::SetBackend(&keys);
  }
  void TearDown() override {
    ClearFileFaultsForTest();
    SetCriticalErrorHandler(nullptr);
    printer::Reset();
    unsetenv("QUIRETTE_LPT1");
    console::SetBackend(nullptr);
    SetExitMessageSink(nullptr);
    ResetExitState();
    ProgramTest::TearDown();
  }
  // Nothing but the named files is left in the directory.
  std::size_t FilesLeft() {
    std::size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) n += e.is_regular_file();
    return n;
  }
  HeadlessBackend keys;
};

TEST_F(WriteRoomTest, ConfigFileKeepsItsPreviousVersionWhenTheDiskFills) {
  const std::string previous = "3\r\n0\r\n12\r\n10\r\n0\r\n0\r\n6.0\r\n80\r\nN\r\n\\\r\nC:\\F\\*.*\r\n";
  // Room for nothing, for one byte and for part of the settings, so the write fails at its start
  // and midway.
  for (long room : {0L, 1L, 20L}) {
    SCOPED_TRACE(room);
    WriteFile("quirette.cfg", previous);
    LimitWriteRoomForTest(room);
    // Stays 0 if no ProgramExit comes, which fails the check for 101.
    int code = 0;
    try {
      WriteConfigFile(FontOptions{}, BookletOptions{});
    } catch (const ProgramExit& e) {
      code = e.code;
    }
    ClearFileFaultsForTest();
    EXPECT_EQ(code, 101);
    EXPECT_EQ(LastExitMessage().rfind("Runtime error 101 at ", 0), 0u) << LastExitMessage();
    EXPECT_EQ(ReadFile("quirette.cfg"), previous);
    EXPECT_EQ(FilesLeft(), 1u);  // no half-written file beside it
  }
}

TEST_F(WriteRoomTest, EditedFileKeepsItsPreviousVersionWhenTheDiskFills) {
  constexpr uint8_t kNoExitKeys[] = {0};
  WriteFile("notes.txt", "first version\r\n");
  EditorState state;
  ASSERT_EQ(EditorStart(state, 65504, 2, 2, 72, 23, true, 3, "", kNoExitKeys, nullptr), 0);
  ASSERT_EQ(EditorLoad(state, "notes.txt"), kLoadOk);
  state.lines[0] = "second version, longer than the room left on the disk";
  // The line is replaced without going through the editor, so the byte count is set by hand to
  // match; its 53 characters exceed the room of 10.
  state.textBytes = state.lines[0].size();
  LimitWriteRoomForTest(10);
  EXPECT_EQ(EditorSave(state, true), kSaveWriteFailed);
  ClearFileFaultsForTest();
  EXPECT_EQ(ReadFile("notes.txt"), "first version\r\n");
  // With room again the same text is saved whole.
  ASSERT_EQ(EditorSave(state, true), kSaveOk);
  // A saved file ends with character 26, the DOS end-of-file mark.
  EXPECT_EQ(ReadFile("notes.txt"), state.lines[0] + "\r\n" + char(26));
  // The backup holds the text that was on disk before the good save, so the failed attempt must
  // leave nothing of its own there.
  EXPECT_EQ(ReadFile("notes.BAK"), "first version\r\n");
}

// Kept outside the handler so that the test can reset it and check how often the user was asked.
int retries = 0;
// Lifts the limit before returning true, so the retry finds room and one call is enough.
bool RetryWithRoom(const Fault&) {
  ++retries;
  LimitWriteRoomForTest(-1);  // the user made room
  return true;
}

TEST_F(WriteRoomTest, PrinterWriteCutShortIsRetriedFromWhereItStopped) {
  setenv("QUIRETTE_LPT1", (dir_ / "out.pcl").c_str(), 1);
  int error = 0;
  std::string place;
  ASSERT_TRUE(printer::Open(&error, &place)) << place;
  SetCriticalErrorHandler(RetryWithRoom);
  retries = 0;
  std::string job;
  // Ten lines of 8 bytes, 90 of 9 and 400 of 10 make 4890, so the limit of 1000 cuts the job; the
  // numbers show up any lost or repeated part.
  for (int i = 0; i < 500; ++i) job += "line " + std::to_string(i) + "\r\n";
  LimitWriteRoomForTest(1000);
  printer::JobInfo front;
  front.pass = printer::Pass::kFront;
  printer::BeginJob(front);
  printer::Write(job);
  printer::Drain();
  printer::FinishRun();
  EXPECT_EQ(retries, 1);
  EXPECT_EQ(ReadFile("out.pcl"), job);  // nothing lost, nothing twice
}

bool Abort(const Fault&) { return false; }

// An abort at the fault ends the run; the file then holds what was printed
// up to it, in place of the previous run.
TEST_F(WriteRoomTest, PrinterFileAbortedMidPassHoldsWhatWasPrinted) {
  WriteFile("out.pcl", "the previous run");
  setenv("QUIRETTE_LPT1", (dir_ / "out.pcl").c_str(), 1);
  int error = 0;
  std::string place;
  ASSERT_TRUE(printer::Open(&error, &place)) << place;
  SetCriticalErrorHandler(Abort);
  printer::JobInfo front;
  front.pass = printer::Pass::kFront;
  printer::BeginJob(front);
  const std::string job(40000, 'x');
  LimitWriteRoomForTest(30000);
  // Write must take all 40000 bytes without throwing; the fault is to surface in Drain, once 30000
  // have reached the file.
  printer::Write(job);
  EXPECT_THROW(printer::Drain(), ProgramExit);
  ClearFileFaultsForTest();
  EXPECT_EQ(LastExitMessage().rfind("Runtime error 160 at writing to the printer file ", 0), 0u)
      << LastExitMessage();
  EXPECT_EQ(ReadFile("out.pcl"), job.substr(0, 30000));
  EXPECT_EQ(FilesLeft(), 1u);
}

}  // namespace
