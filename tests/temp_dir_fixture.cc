/*
 * Gives each test a new temporary directory as its working directory and points QUIRETTE_DRIVE_C
 * at a folder inside it, then puts both back and deletes the tree.
 */
#include "tests/temp_dir_fixture.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>

void TempDirTest::SetUp() {
  old_cwd_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "quirette-XXXXXX").string();
  // mkdtemp writes the unique name over the X's in pattern itself.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  std::filesystem::current_path(dir_);
  drive_c_ = dir_ / "drive_c";
  std::filesystem::create_directory(drive_c_);
  const char* old = getenv("QUIRETTE_DRIVE_C");
  had_drive_c_ = old != nullptr;
  // Copied, because the setenv below may invalidate the pointer getenv returned.
  if (old) old_drive_c_ = old;
  setenv("QUIRETTE_DRIVE_C", drive_c_.c_str(), 1);
}

void TempDirTest::TearDown() {
  if (had_drive_c_)
    setenv("QUIRETTE_DRIVE_C", old_drive_c_.c_str(), 1);
  else
    unsetenv("QUIRETTE_DRIVE_C");
  // Leaves the directory first, so the process does not stand in a deleted one.
  std::filesystem::current_path(old_cwd_);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void TempDirTest::WriteFile(const std::filesystem::path& name, const std::string& bytes) {
  std::filesystem::path path = dir_ / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string TempDirTest::ReadFile(const std::filesystem::path& name) {
  std::ifstream in(dir_ / name, std::ios::binary);
  // A file that cannot be opened gives an empty string, just like an empty file.
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
