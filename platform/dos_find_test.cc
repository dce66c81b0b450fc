/*
 * Checks the DOS wildcard rules on their own, then the directory search that takes such masks. The
 * first test runs a table of mask and name pairs with no files involved; the others search a
 * directory that DosFindTest fills before each test, and compare return codes and listed names.
 * The expected codes are 0 for a result, 3 for a directory that cannot be searched and 18 for a
 * search with nothing to list. Changes to the drive variable or the current directory affect the
 * whole process, so they are undone within the test.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/dos_files.h"
#include "tests/picker_fixture.h"

namespace {

// Mask and name are compared position by position: "N?TE" fails on "NTE" because "?" takes the T
// and the mask's own T then meets E, and "REPORT?" fails on "report12" because the 2 is left over.
TEST(WildcardMatchTest, DosRulesForBaseAndExtensionApart) {
  struct Case {
    const char* mask;
    const char* name;
    bool match;
  } cases[] = {
      {"*.*", "REPORT.TXT", true},
      {"*.*", "README", true},  // no extension at all
      {"*.*", ".", true},
      {"*.*", "..", true},
      {"*.TXT", "report.txt", true},  // case does not count
      {"*.txt", "NOTES.TXT", true},
      {"*.TXT", "NOTES.DOC", false},
      {"*.TXT", "NOTES", false},
      {"*", "README", true},  // no dot in the mask: no extension in the name
      {"*", "README.TXT", false},
      {"*.", "README", true},
      {"NOTE?.TXT", "NOTES.TXT", true},
      {"NOTE?.TXT", "NOTE.TXT", true},  // "?" also matches the blank padding
      {"NOTE?.TXT", "NOTESS.TXT", false},
      {"N?TE.TXT", "NTE.TXT", false},
      {"A*B.TXT", "AXXX.TXT", true},  // "*" ends the part: what follows is ignored
      {"*.??L", "COURIER.R1L", true},
      {"*.??L", "COURIER.R1P", false},
      {"*.??L", "COURIER.L", false},       // "?" holds its position
      {"*.TXT", "archive.tar.txt", true},  // the extension follows the last dot
      {"*.GZ", "archive.tar.gz", true},
      {"*.TAR", "archive.tar.gz", false},
      {"*.TXT", "a very long file name.txt", true},  // longer than 8.3
      {"LONGFILENAME.TEXT", "LongFileName.text", true},
      {"LONGFILE.TXT", "LONGFILENAME.TXT", false},
      {"REPORT?.*", "report12.txt", false},
      {"REPORT.TXT", "REPORT.TXT", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(dosfs::WildcardMatch(c.mask, c.name), c.match) << c.mask << " vs " << c.name;
}

class DosFindTest : public PickerFixture {
 protected:
  void SetUp() override {
    PickerFixture::SetUp();
    // Five of these entries are visible, and the total of seven for "*.*" in the first search test
    // depends on that.
    dir.File("Report.TXT", "12345");
    dir.File("notes.txt");
    dir.File("a long name for a file.txt");
    dir.File("README");
    dir.File(".hidden.txt");
    dir.Dir("Sub.TXT");
  }
  std::vector<std::string> Names(const std::vector<dosfs::DirEntry>& found) {
    std::vector<std::string> names;
    for (const auto& e : found) names.push_back(e.name);
    return names;
  }
};

TEST_F(DosFindTest, ListsMatchingFilesAndDirectoriesButNoHiddenOnes) {
  std::vector<dosfs::DirEntry> found;
  ASSERT_EQ(dosfs::FindFiles(dir.Prefix() + "*.TXT", &found), 0);
  // The order ignores case: by byte value "Report.TXT" would come before "notes.txt". The indexes
  // 2 and 3 below rely on it.
  EXPECT_EQ(Names(found), (std::vector<std::string>{"a long name for a file.txt", "notes.txt",
                                                    "Report.TXT", "Sub.TXT"}));
  EXPECT_EQ(found[2].size, 5);
  EXPECT_FALSE(found[2].is_dir);
  EXPECT_TRUE(found[3].is_dir);
  for (const auto& e : found) EXPECT_FALSE(e.hidden);

  // The vector still holds four entries here, so a total of 7 also shows that a search replaces
  // the old result.
  ASSERT_EQ(dosfs::FindFiles(dir.Prefix() + "*.*", &found), 0);
  ASSERT_GE(found.size(), 2u);
  EXPECT_EQ(found[0].name, ".");
  EXPECT_EQ(found[1].name, "..");
  EXPECT_EQ(found.size(), 7u);  // the five visible entries, "." and ".."
}

TEST_F(DosFindTest, ErrorsForAMissingDirectoryAndForNoMatch) {
  // The stale entry shows that a failed search empties the vector.
  std::vector<dosfs::DirEntry> found{{"stale", false, false, 0}};
  EXPECT_EQ(dosfs::FindFiles(dir.Prefix() + "nowhere/*.*", &found), 3);
  EXPECT_TRUE(found.empty());
  EXPECT_EQ(dosfs::FindFiles(dir.Prefix() + "*.DOC", &found), 18);
  EXPECT_EQ(dosfs::FindFiles(dir.Prefix() + ".hidden.txt", &found), 18);  // hidden only
  EXPECT_EQ(dosfs::FindFiles(dir.Prefix() + "README/*.*", &found), 3);    // not a directory
  EXPECT_EQ(dosfs::FindFiles("Q:\\*.*", &found), 3);                      // unmapped drive
}

TEST_F(DosFindTest, BackslashesDrivesAndTheCurrentDirectory) {
  std::vector<dosfs::DirEntry> found;
  ::setenv("QUIRETTE_DRIVE_X", dir.path().c_str(), 1);
  EXPECT_EQ(dosfs::FindFiles("X:\\*.", &found), 0);
  // Sub.TXT is absent because "*." takes only names without an extension.
  EXPECT_EQ(Names(found), (std::vector<std::string>{".", "..", "README"}));
  EXPECT_EQ(dosfs::FindFiles("X:NOTES.TXT", &found), 0);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"notes.txt"}));
  ::unsetenv("QUIRETTE_DRIVE_X");

  auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  // The code is kept and checked once the old directory is back.
  int rc = dosfs::FindFiles("NOTES.*", &found);
  std::filesystem::current_path(old);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"notes.txt"}));
}

TEST_F(DosFindTest, NamesThatWouldReadAsAPathOrADriveAreNotListed) {
  dir.File("a\\b.txt");  // would open b.txt in a directory a
  dir.File("c:x.txt");    // alone, would open x.txt on drive C:
  std::vector<dosfs::DirEntry> found;
  ASSERT_EQ(dosfs::FindFiles(dir.Prefix() + "*.TXT", &found), 0);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"a long name for a file.txt", "c:x.txt",
                                                    "notes.txt", "Report.TXT", "Sub.TXT"}));

  auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  // Both masks fit the new names, with "?" taking the backslash, so 18 means the names were held
  // back, not that the masks missed.
  int rc = dosfs::FindFiles("C*.TXT", &found);
  int backslash = dosfs::FindFiles("A?B.TXT", &found);
  std::filesystem::current_path(old);
  EXPECT_EQ(rc, 18);
  EXPECT_EQ(backslash, 18);
}

}  // namespace
