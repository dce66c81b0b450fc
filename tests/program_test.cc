#include "tests/program_test.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/program_state.h"
#include "tests/file_faults.h"

extern char** environ;

namespace {

std::vector<std::string> Environment() {
  std::vector<std::string> entries;
  for (char** e = environ; *e; ++e) entries.emplace_back(*e);
  return entries;
}

void RestoreEnvironment(const std::vector<std::string>& entries) {
  clearenv();
  for (const std::string& entry : entries) {
    std::size_t eq = entry.find('=');
    if (eq == std::string::npos) continue;
    setenv(entry.substr(0, eq).c_str(), entry.c_str() + eq + 1, 1);
  }
}

// The machine's locale, printer and settings stay out of every test.
void SetTestEnvironment(const std::filesystem::path& dir, const std::filesystem::path& drive_c) {
  for (const std::string& entry : Environment()) {
    std::string name = entry.substr(0, entry.find('='));
    if (name.rfind("LC_", 0) == 0 || name.rfind("QUIRETTE_", 0) == 0 || name == "LANGUAGE" ||
        name == "PRINTER" || name == "LPDEST")
      unsetenv(name.c_str());
  }
  setenv("LANG", "C.UTF-8", 1);
  setenv("PAPERSIZE", "letter", 1);
  setenv("TERM", "xterm", 1);
  setenv("HOME", drive_c.c_str(), 1);
  // A socket that is not there: no test reaches a CUPS server it did not start.
  setenv("CUPS_SERVER", (dir / "no-cups-server.sock").c_str(), 1);
  setenv("QUIRETTE_DRIVE_C", drive_c.c_str(), 1);
}

// The program's state, and the test double of the file calls, which is the
// tests' own.
void ResetEverything() {
  ResetProgramState();
  ClearFileFaultsForTest();
}

}  // namespace

void ProgramTest::SetUp() {
  old_environment_ = Environment();
  old_cwd_ = std::filesystem::current_path();
  // Unique across processes too: ctest runs tests side by side.
  std::string pattern = (std::filesystem::temp_directory_path() / "quirette-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  std::filesystem::current_path(dir_);
  drive_c_ = dir_ / "drive_c";
  std::filesystem::create_directory(drive_c_);
  SetTestEnvironment(dir_, drive_c_);
  ResetEverything();
}

void ProgramTest::TearDown() {
  ResetEverything();
  std::filesystem::current_path(old_cwd_);
  RestoreEnvironment(old_environment_);
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

void ProgramTest::WriteFile(const std::filesystem::path& name, const std::string& bytes) {
  std::filesystem::path path = dir_ / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ProgramTest::ReadFile(const std::filesystem::path& name) {
  std::ifstream in(dir_ / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
