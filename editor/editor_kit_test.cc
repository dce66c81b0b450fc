#include "editor/editor_kit.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/keys.h"
#include "tests/editor_fixture.h"
#include "tests/file_faults.h"

namespace {

constexpr uint8_t kTable[] = {2, 11, 17, 2, 0, 103, 2, 0, 38, 2, 11, 19, 2, 0, 113, 2, 0, 32, 0};
constexpr char kCtrlZ = 26;

class EditorKitTest : public EditorFixture {
 protected:
  void Start() {
    ASSERT_EQ(EditorStart(state, 65504, 2, 2, 72, 23, true, 3, "", kTable, nullptr), 0);
  }
  int Load(const std::string& name) {
    Start();
    int r = EditorLoad(state, PathOf(name));
    EditorRewind(state);
    return r;
  }
  // Runs the kit over the keys scripted so far, which must end it.
  int Run() { return EditorRun(state, ""); }
  void F10() { keys.PressExtended(ScanF10); }

  EditorState state;
};

TEST_F(EditorKitTest, StartKeepsWindowCountedFromZero) {
  Start();
  EXPECT_EQ(state.left, 1);
  EXPECT_EQ(state.top, 1);
  EXPECT_EQ(state.right, 71);
  EXPECT_EQ(state.bottom, 22);
  EXPECT_EQ(state.capacity, 51032u);
}

TEST_F(EditorKitTest, EditAndSaveKeepsLineEndsAndEndsWithCtrlZ) {
  WriteFile("a.txt", "  one\ntwo\n");
  ASSERT_EQ(Load("a.txt"), kLoadOk);
  keys.PressExtended(ScanEnd);
  keys.Press(KeyEnter);  // auto-indented new line
  keys.Type("x");
  keys.PressExtended(ScanDown);
  keys.PressExtended(ScanHome);
  keys.Press(KeyBackspace);  // joins "two" to the line above
  F10();
  EXPECT_EQ(Run(), kEditorOwnExit);
  EXPECT_TRUE(EditorIsModified(state));
  ASSERT_EQ(EditorSave(state, true), kSaveOk);
  EXPECT_FALSE(EditorIsModified(state));
  EXPECT_EQ(ReadFile("a.txt"), std::string("  one\n  xtwo\n") + kCtrlZ);
  EXPECT_EQ(ReadFile("a.BAK"), "  one\ntwo\n");
}

TEST_F(EditorKitTest, LineEndOfFileDecidesSavedLineEnds) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a\r\nb", "a\r\nb\r\nc"},
      {"a\rb", "a\rb\rc"},
      {"a\nb\r\n", "a\nb\r\n\nc"},  // mixed: each kept, the first kind for a new one
      {"ab", "ab\r\nc"},            // no line end: as a DOS text
  };
  for (const Case& c : cases) {
    WriteFile("t.txt", c.in);
    ASSERT_EQ(Load("t.txt"), kLoadOk);
    keys.PressExtended(ScanCtrlEnd);
    keys.Press(KeyEnter);
    keys.Type("c");
    F10();
    Run();
    ASSERT_EQ(EditorSave(state, false), kSaveOk);
    EXPECT_EQ(ReadFile("t.txt"), c.out + kCtrlZ) << c.in;
  }
}

// Only the Ctrl-Z that ends a file ends its text; one inside stays a byte of
// it, and a save without an edit gives back the bytes loaded, ending in one
// Ctrl-Z.
TEST_F(EditorKitTest, LoadAndSaveWithoutEditsKeepEveryByte) {
  const std::string z(1, kCtrlZ);
  const std::string lines = "one\r\ntwo" + z + "\r\nthree\r\nfour\r\n";
  struct Case {
    std::string in, text;
  } cases[] = {
      {lines, lines},
      {lines + z, lines},
      {"a\r\nb\nc\rd\n\r\n", "a\r\nb\nc\rd\n\r\n"},
      {"a" + z + z, "a" + z},
      {z + std::string(600, 'c') + z + "x", z + std::string(600, 'c') + z + "x"},
      {"caf\xc3\xa9" + z + "\n\xe2\x82\xac\n" + z, "caf\xc3\xa9" + z + "\n\xe2\x82\xac\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.in));
    WriteFile("t.txt", c.in);
    ASSERT_EQ(Load("t.txt"), kLoadOk);
    EXPECT_EQ(EditorText(state), c.text);
    F10();
    Run();
    EXPECT_FALSE(EditorIsModified(state));
    ASSERT_EQ(EditorSave(state, true), kSaveOk);
    EXPECT_EQ(ReadFile("t.txt"), c.text + z);
    EXPECT_EQ(ReadFile("t.BAK"), c.in);
  }
}

// Lines split, joined and deleted keep the ends of the lines around them.
TEST_F(EditorKitTest, EditsKeepTheLineEndsOfTheLinesTheyDoNotTouch) {
  WriteFile("m.txt", "one\ntwo\r\nthree\rfour\n");
  ASSERT_EQ(Load("m.txt"), kLoadOk);
  keys.PressExtended(ScanEnd);
  keys.Press(KeyEnter);  // a new line after "one": the file's first kind
  keys.Type("new");
  keys.PressExtended(ScanDown);
  keys.PressExtended(ScanHome);
  keys.Press(KeyBackspace);  // "two" joins "new", with its own end
  keys.PressExtended(ScanDown);
  keys.PressExtended(ScanEnd);
  keys.PressExtended(ScanDel);  // "four" joins "three"
  keys.PressExtended(ScanDown);
  keys.Press(25);  // Ctrl-Y: the last, empty line goes with the end before it
  F10();
  Run();
  ASSERT_EQ(EditorSave(state, false), kSaveOk);
  EXPECT_EQ(ReadFile("m.txt"), std::string("one\nnewtwo\r\nthreefour") + kCtrlZ);
}

TEST_F(EditorKitTest, CapacityBoundaryOnLoad) {
  WriteFile("fits.txt", std::string(51032, 'a'));
  EXPECT_EQ(Load("fits.txt"), kLoadOk);
  EXPECT_EQ(EditorTextSize(state), 51032u);
  WriteFile("big.txt", std::string(51033, 'a'));
  EXPECT_EQ(Load("big.txt"), kLoadTooLarge);
  EXPECT_EQ(EditorText(state), "");
  // Mixed line ends that would grow past the capacity as CR LF are refused too.
  WriteFile("mixed.txt", "a\r\n" + std::string(51020, 'b') + "\n\n\n\n\n\n\n\n\n\n");
  EXPECT_EQ(Load("mixed.txt"), kLoadTooLarge);
}

TEST_F(EditorKitTest, FullTextSavedLoadsBack) {
  // The save adds a Ctrl-Z beyond the capacity; it must not lock the file out.
  WriteFile("full.txt", std::string(51031, 'a'));
  ASSERT_EQ(Load("full.txt"), kLoadOk);
  keys.Type("b");
  F10();
  Run();
  ASSERT_EQ(EditorTextSize(state), 51032u);
  ASSERT_EQ(EditorSave(state, false), kSaveOk);
  EXPECT_EQ(Load("full.txt"), kLoadOk);
  EXPECT_EQ(EditorText(state), "b" + std::string(51031, 'a'));
  // One byte of text more than the capacity is still refused.
  WriteFile("over.txt", std::string(51033, 'a') + kCtrlZ);
  EXPECT_EQ(Load("over.txt"), kLoadTooLarge);
}

TEST_F(EditorKitTest, KeysThatWouldPassCapacityAreRefusedWithBeep) {
  WriteFile("full.txt", std::string(51029, 'a') + "\r\n");  // one byte short of the capacity
  ASSERT_EQ(Load("full.txt"), kLoadOk);
  keys.Press(KeyEnter);  // needs 2 bytes: refused
  keys.Type("x");        // 1 byte: fits
  keys.Type("y");        // refused
  keys.PressExtended(ScanIns);
  keys.Type("z");  // overwrite takes no room
  F10();
  Run();
  EXPECT_EQ(EditorTextSize(state), 51032u);
  EXPECT_EQ(state.lines[0].substr(0, 2), "xz");
  EXPECT_EQ(keys.tones.size(), 2u * 3);  // two refusals, each 880, 440, off
}

TEST_F(EditorKitTest, ExitSequencesAndTheirIndexes) {
  struct Case {
    std::vector<std::vector<uint8_t>> presses;  // {code} or {0, scan}
    int index;
  } cases[] = {
      {{{11}, {17}}, 0},
      {{{11}, {'q'}}, 0},
      {{{11}, {'Q'}}, 0},
      {{{0, 103}}, 1},
      {{{0, 38}}, 2},
      {{{11}, {'s'}}, 3},
      {{{11}, {19}}, 3},
      {{{0, 113}}, 4},
      {{{0, 32}}, 5},
      {{{0, 68}}, -1},
      {{{11}, {'d'}}, -1},
      {{{11}, {4}}, -1},
      // Unknown keys do nothing; then Ctrl-K Q.
      {{{11}, {'x'}, {0, 59}, {0, 200}, {2}, {11}, {17}}, 0},
  };
  WriteFile("k.txt", "text");
  for (const Case& c : cases) {
    Load("k.txt");
    for (const auto& p : c.presses) {
      if (p.size() == 2)
        keys.PressExtended(p[1]);
      else
        keys.Press(p[0]);
    }
    EXPECT_EQ(Run(), c.index) << "case with " << c.presses.size() << " presses, index " << c.index;
    EXPECT_FALSE(EditorIsModified(state));
    EXPECT_FALSE(keys.KeysLeft());
  }
}

TEST_F(EditorKitTest, DeleteKeysJoinAndRemoveLines) {
  WriteFile("d.txt", "one\ntwo\nthree\nfour");
  ASSERT_EQ(Load("d.txt"), kLoadOk);
  keys.PressExtended(ScanEnd);
  keys.PressExtended(ScanDel);  // joins "two"
  keys.PressExtended(ScanDown);
  keys.Press(25);  // Ctrl-Y removes "three"
  keys.PressExtended(ScanCtrlEnd);
  keys.Press(KeyBackspace);
  keys.Press(KeyTab);  // blanks to column 8
  keys.Type("!");
  F10();
  Run();
  EXPECT_EQ(EditorText(state), "onetwo\nfou     !");
}

TEST_F(EditorKitTest, ScreenShowsTextAndScrollsLongLines) {
  std::string longLine = std::string(100, '-') + "END";
  WriteFile("s.txt", "first\t|\n" + longLine);
  ASSERT_EQ(Load("s.txt"), kLoadOk);
  F10();
  Run();
  EXPECT_EQ(console::screen().Text(2, 2, 10), "first   | ");
  EXPECT_EQ(console::screen().At(2, 2).attr, 0x17);

  keys.PressExtended(ScanDown);
  keys.PressExtended(ScanEnd);
  F10();
  Run();
  // The window is 71 columns wide; the cursor after "END" sits in its last one.
  EXPECT_EQ(console::screen().Text(2, 3, 71), std::string(67, '-') + "END ");
  EXPECT_EQ(console::screen().CursorColumn(), 72);
  EXPECT_EQ(console::screen().Text(2, 2, 5), "     ");  // first line scrolled out of view
}

TEST_F(EditorKitTest, PageKeysMoveByWindow) {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "line" + std::to_string(i) + "\n";
  WriteFile("p.txt", text);
  ASSERT_EQ(Load("p.txt"), kLoadOk);
  keys.PressExtended(ScanPgDn);
  keys.PressExtended(ScanPgDn);
  keys.Type("#");
  F10();
  Run();
  EXPECT_EQ(state.lines[42], "#line42");  // window of 22 rows: 21 lines a page
  EXPECT_EQ(console::screen().Text(2, 2, 7), "#line42");
  keys.PressExtended(ScanCtrlHome);
  F10();
  Run();
  EXPECT_EQ(console::screen().Text(2, 2, 5), "line0");
}

TEST_F(EditorKitTest, BackupNames) {
  EXPECT_EQ(BackupName("C:\\DOCS\\NOTES.TXT"), "C:\\DOCS\\NOTES.BAK");
  EXPECT_EQ(BackupName("C:\\DOCS\\README"), "C:\\DOCS\\README.BAK");
  EXPECT_EQ(BackupName("C:\\V1.0\\README"), "C:\\V1.0\\README.BAK");
  EXPECT_EQ(BackupName("/home/u/.profile"), "/home/u/.profile.BAK");
}

TEST_F(EditorKitTest, EachSaveBacksUpTheVersionOnDisk) {
  WriteFile("NOTES.TXT", "v0");
  WriteFile("NOTES.BAK", "old backup");
  WriteFile("README", "r0");
  ASSERT_EQ(Load("NOTES.TXT"), kLoadOk);
  keys.Type("1");
  F10();
  Run();
  ASSERT_EQ(EditorSave(state, true), kSaveOk);
  EXPECT_EQ(ReadFile("NOTES.BAK"), "v0");
  ASSERT_EQ(EditorSave(state, true), kSaveOk);
  EXPECT_EQ(ReadFile("NOTES.BAK"), std::string("1v0") + kCtrlZ);
  EXPECT_EQ(ReadFile("NOTES.TXT"), std::string("1v0") + kCtrlZ);

  ASSERT_EQ(Load("README"), kLoadOk);
  ASSERT_EQ(EditorSave(state, true), kSaveOk);
  EXPECT_EQ(ReadFile("README.BAK"), "r0");
}

TEST_F(EditorKitTest, SaveThroughAnUpperCasedNameKeepsTheNameOnDisk) {
  WriteFile("report.txt", "old");
  WriteFile("REPORT.BAK", "older");
  ASSERT_EQ(Load("REPORT.TXT"), kLoadOk);
  ASSERT_EQ(EditorSave(state, true), kSaveOk);
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"report.BAK", "report.txt"}));
  EXPECT_EQ(ReadFile("report.txt"), std::string("old") + kCtrlZ);
  EXPECT_EQ(ReadFile("report.BAK"), "old");
}

TEST_F(EditorKitTest, FileNamedLikeItsBackupIsStillSaved) {
  WriteFile("OLD.BAK", "x");
  ASSERT_EQ(Load("OLD.BAK"), kLoadOk);
  ASSERT_EQ(EditorSave(state, true), kSaveOk);
  EXPECT_EQ(ReadFile("OLD.BAK"), std::string("x") + kCtrlZ);
}

TEST_F(EditorKitTest, SaveWhereNothingCanBeCreated) {
  WriteFile("plain", "a regular file");
  Start();
  EXPECT_EQ(EditorLoad(state, PathOf("plain/new.txt")), kLoadCannotOpen);
  EXPECT_EQ(EditorSave(state, true), kSaveCannotCreate);
  EXPECT_EQ(ReadFile("plain"), "a regular file");
}

TEST_F(EditorKitTest, FailedSaveLeavesPreviousVersion) {
  std::filesystem::create_directories(dir / "sub");
  WriteFile("sub/f.txt", "previous");
  Start();
  ASSERT_EQ(EditorLoad(state, PathOf("sub/f.txt")), kLoadOk);
  // The directory goes away under the editor and a plain file takes its name.
  std::filesystem::rename(dir / "sub", dir / "gone");
  WriteFile("sub", "");
  EXPECT_NE(EditorSave(state, true), kSaveOk);
  EXPECT_EQ(ReadFile("gone/f.txt"), "previous");
}

TEST_F(EditorKitTest, WriteFailureAfterBackupPutsPreviousVersionBack) {
  WriteFile("f.txt", "previous");
  ASSERT_EQ(Load("f.txt"), kLoadOk);
  // The disk refuses the new file after the old one was renamed to the backup.
  FailFileCallsForTest(FileCall::kWrite, EIO, 1);
  EXPECT_NE(EditorSave(state, true), kSaveOk);
  ClearFileFaultsForTest();
  EXPECT_EQ(ReadFile("f.txt"), "previous");
  EXPECT_FALSE(Exists("f.BAK"));
}

TEST_F(EditorKitTest, ASaveKeepsTheModeOwnerAndLinksOfTheFile) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    fs::perms mode;
  };
  const Case cases[] = {
      {"private", fs::perms::owner_read | fs::perms::owner_write},
      {"a script", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                       fs::perms::others_read | fs::perms::others_exec},
  };
  for (const Case& c : cases) {
    WriteFile("t.sh", "old\n");
    fs::permissions(dir / "t.sh", c.mode);
    // Where the user may (root here), the owner and group stay too.
    bool owner = ::geteuid() == 0 && ::chown(PathOf("t.sh").c_str(), 1234, 4321) == 0;
    ASSERT_EQ(Load("t.sh"), kLoadOk);
    ASSERT_EQ(EditorSave(state, true), kSaveOk) << c.what;
    EXPECT_EQ(fs::status(dir / "t.sh").permissions(), c.mode) << c.what;
    EXPECT_EQ(fs::status(dir / "t.BAK").permissions(), c.mode) << c.what;
    struct stat st;
    ASSERT_EQ(::stat(PathOf("t.sh").c_str(), &st), 0);
    if (owner) {
      EXPECT_EQ(st.st_uid, 1234u) << c.what;
      EXPECT_EQ(st.st_gid, 4321u) << c.what;
    }
  }

  // A link keeps pointing at its file, which is the one saved.
  fs::create_directories(dir / "real");
  WriteFile("real/notes.txt", "old\n");
  fs::create_symlink("real/notes.txt", dir / "link.txt");
  ASSERT_EQ(Load("link.txt"), kLoadOk);
  keys.Type("new ");
  F10();
  Run();
  ASSERT_EQ(EditorSave(state, true), kSaveOk);
  EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
  EXPECT_EQ(fs::read_symlink(dir / "link.txt"), "real/notes.txt");
  EXPECT_EQ(ReadFile("real/notes.txt"), std::string("new old\n") + kCtrlZ);
  EXPECT_EQ(ReadFile("link.BAK"), "old\n");
}

TEST_F(EditorKitTest, TheNameAlwaysHoldsAWholeVersionAndKilledSavesLeaveNothing) {
  WriteFile("f.txt", "previous");
  WriteFile("f.BAK", "older");
  // What a save killed half way left: a temporary of a process that is gone.
  WriteFile(".f.txt.quirette-999999999-0", "half");
  WriteFile(".f.BAK.quirette-999999999-0", "half");
  ASSERT_EQ(Load("f.txt"), kLoadOk);
  state.lines[0] = "next";
  state.textBytes = 4;
  // The old version is the backup by a link to it, never by moving the name away.
  struct stat before;
  ASSERT_EQ(::stat(PathOf("f.txt").c_str(), &before), 0);
  ASSERT_EQ(EditorSave(state, true), kSaveOk);
  struct stat backup;
  ASSERT_EQ(::stat(PathOf("f.BAK").c_str(), &backup), 0);
  EXPECT_EQ(backup.st_ino, before.st_ino);
  EXPECT_EQ(ReadFile("f.txt"), std::string("next") + kCtrlZ);
  EXPECT_EQ(ReadFile("f.BAK"), "previous");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"f.BAK", "f.txt"}));

  // A failed write leaves both names as they were.
  state.lines[0] = "third";
  state.textBytes = 5;
  FailFileCallsForTest(FileCall::kWrite, ENOSPC, 1);
  EXPECT_EQ(EditorSave(state, true), kSaveWriteFailed);
  ClearFileFaultsForTest();
  EXPECT_EQ(state.saveFailure, "No space left on device");
  EXPECT_EQ(ReadFile("f.txt"), std::string("next") + kCtrlZ);
  EXPECT_EQ(ReadFile("f.BAK"), "previous");
}

TEST_F(EditorKitTest, ASaveInAReadOnlyDirectoryFailsWithTheReasonAndTouchesNothing) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only directory";
  std::filesystem::create_directories(dir / "ro");
  WriteFile("ro/f.txt", "previous");
  ASSERT_EQ(Load("ro/f.txt"), kLoadOk);
  std::filesystem::permissions(
      dir / "ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_EQ(EditorSave(state, true), kSaveCannotCreate);
  EXPECT_EQ(state.saveFailure, "Permission denied");
  std::filesystem::permissions(dir / "ro", std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadFile("ro/f.txt"), "previous");
  EXPECT_FALSE(Exists("ro/f.BAK"));
}

TEST_F(EditorKitTest, PathIsFullUpperCaseAndCutButFileIsTheOneOpened) {
  std::filesystem::path deep = dir;
  for (int i = 0; i < 6; ++i) deep /= "a_long_directory_name";
  std::filesystem::create_directories(deep);
  std::ofstream(deep / "Notes.txt", std::ios::binary) << "deep";
  Start();
  std::string name = (deep / "Notes.txt").string();
  ASSERT_EQ(EditorLoad(state, name), kLoadOk);
  std::string path = EditorPath(state);
  EXPECT_EQ(path.size(), 71u);
  EXPECT_EQ(path.substr(0, 3), "...");
  EXPECT_EQ(path.substr(path.size() - 18), "ORY_NAME/NOTES.TXT");
  keys.Type("!");
  F10();
  Run();
  ASSERT_EQ(EditorSave(state, true), kSaveOk);
  std::ifstream in(deep / "Notes.txt", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("!deep") + kCtrlZ);
}

TEST_F(EditorKitTest, ScreenWriteSwitchesColours) {
  ScreenWrite(3, 4,
              std::string("a\xFF\x02"
                          "b\xFF\x04"
                          "c"));
  const Screen& s = console::screen();
  EXPECT_EQ(s.Text(3, 4, 3), "abc");
  EXPECT_EQ(s.At(3, 4).attr, 0x17);
  EXPECT_EQ(s.At(4, 4).attr, 0x0E);
  EXPECT_EQ(s.At(5, 4).attr, 0x47);
  ScreenWrite(3, 4,
              std::string("\xFF\x03"
                          "d"));
  EXPECT_EQ(s.At(3, 4).attr, 0x20);
  ScreenWrite(3, 4, "e");  // every call starts in colour 1
  EXPECT_EQ(s.At(3, 4).attr, 0x17);
}

}  // namespace

#include "tests/utf8_fixture.h"

namespace {

TEST_F(EditorKitTest, AUtf8TextIsShownAndEditedByCharacters) {
  WriteFile("u.txt", kUtf8Text);
  ASSERT_EQ(Load("u.txt"), kLoadOk);
  EXPECT_TRUE(state.utf8);
  // Right across "Caf", then Backspace takes the two bytes of the e acute.
  for (int i = 0; i < 4; ++i) keys.PressExtended(ScanRight);
  keys.Press(KeyBackspace);
  F10();
  EXPECT_EQ(Run(), kEditorOwnExit);
  // One cell a character; the CJK character has no cell and shows a placeholder.
  EXPECT_EQ(Row(2).substr(1, 17), "Caf cr\x8Ame, na\x8Bve ");
  EXPECT_EQ(Row(7).substr(1, 5), "\xE0 \xEA \xFE");
  EXPECT_EQ(Row(6).substr(1, 11), "\xDA\xC4\xBF \xB3x\xB3 \xC0\xC4\xD9");
  ASSERT_EQ(EditorSave(state, false), kSaveOk);
  std::string expected = kUtf8Text;
  expected.erase(3, 2);
  EXPECT_EQ(ReadFile("u.txt"), expected + kCtrlZ);
}

TEST_F(EditorKitTest, DelOverwriteAndTypingKeepWholeUtf8Characters) {
  WriteFile("u.txt",
            "\xC3\xBC\xE2\x82\xAC"
            "ab");  // u umlaut, euro sign, "ab"
  ASSERT_EQ(Load("u.txt"), kLoadOk);
  keys.PressExtended(ScanDel);  // the u umlaut
  keys.PressExtended(ScanIns);  // overwrite: the euro sign becomes x
  keys.Type("x");
  keys.PressExtended(ScanIns);
  keys.Press(0x82);          // e acute as the keyboard gives it
  keys.PressExtended(0xF8);  // the degree sign, a cell the key codes share
  F10();
  Run();
  EXPECT_EQ(EditorText(state),
            "x\xC3\xA9\xC2\xB0"
            "ab");
  EXPECT_EQ(EditorTextSize(state), 7u);
}

TEST_F(EditorKitTest, LoadAndSaveWithoutEditsGiveBackTheSameBytes) {
  const std::string texts[] = {
      kUtf8Text,
      kUtf8Bom + kUtf8Text,
      "DOS text: caf\x82, \xC9\xCD\xBB box\r\n\xB3 \xE1\r\n",  // code page 437
      "",
  };
  for (const std::string& text : texts) {
    WriteFile("r.txt", text);
    ASSERT_EQ(Load("r.txt"), kLoadOk);
    F10();
    Run();
    ASSERT_EQ(EditorSave(state, false), kSaveOk);
    EXPECT_EQ(ReadFile("r.txt"), text + kCtrlZ) << text;
  }
}

TEST_F(EditorKitTest, ACodePage437TextIsEditedByteByByte) {
  WriteFile("d.txt", "caf\x82 \xC3\xA9");  // not UTF-8: the e acute is one byte
  ASSERT_EQ(Load("d.txt"), kLoadOk);
  EXPECT_FALSE(state.utf8);
  keys.PressExtended(ScanEnd);
  keys.Press(KeyBackspace);
  keys.Press(0x82);
  F10();
  Run();
  EXPECT_EQ(EditorText(state), "caf\x82 \xC3\x82");
}

TEST_F(EditorKitTest, TheCapacityCountsTheBytesAsSaved) {
  Start();
  std::string text(state.capacity - 3, 'a');
  text = kUtf8Bom + text;  // three bytes of the capacity
  WriteFile("c.txt", text);
  ASSERT_EQ(Load("c.txt"), kLoadOk);
  EXPECT_EQ(EditorTextSize(state), state.capacity);
  keys.Press(0x82);  // two bytes more: refused
  F10();
  Run();
  EXPECT_EQ(EditorText(state), text);
}

}  // namespace
