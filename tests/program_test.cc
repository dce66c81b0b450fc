#include "tests/program_test.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "platform/program_state.h"
#include "tests/file_faults.h"

extern char** environ;

namespace {

std::map<std::string, std::string> Environment() {
  std::map<std::string, std::string> entries;
  for (char** e = environ; *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (eq) entries.emplace(std::string(*e, static_cast<std::size_t>(eq - *e)), std::string(eq + 1));
  }
  return entries;
}

// Changes only the variables that differ: threads of the libraries (the font
// loading of pango) read the environment meanwhile, and a variable set anew
// with the value it has, or taken away and added again, would move the array
// they read.
void RestoreEnvironment(const std::map<std::string, std::string>& entries) {
  for (const auto& [name, value] : Environment())
    if (!entries.contains(name)) unsetenv(name.c_str());
  const std::map<std::string, std::string> now = Environment();
  for (const auto& [name, value] : entries) {
    auto it = now.find(name);
    if (it == now.end() || it->second != value) setenv(name.c_str(), value.c_str(), 1);
  }
}

void SetIfOther(const char* name, const std::string& value) {
  const char* old = getenv(name);
  if (!old || value != old) setenv(name, value.c_str(), 1);
}

// The machine's locale, printer and settings stay out of every test.
void SetTestEnvironment(const std::filesystem::path& dir, const std::filesystem::path& drive_c) {
  for (const auto& [name, value] : Environment()) {
    if (name.rfind("LC_", 0) == 0 || name.rfind("QUIRETTE_", 0) == 0 || name == "LANGUAGE" ||
        name == "PRINTER" || name == "LPDEST")
      unsetenv(name.c_str());
  }
  SetIfOther("LANG", "C.UTF-8");
  SetIfOther("PAPERSIZE", "letter");
  SetIfOther("TERM", "xterm");
  SetIfOther("HOME", drive_c.string());
  // A socket that is not there: no test reaches a CUPS server it did not start.
  SetIfOther("CUPS_SERVER", (dir / "no-cups-server.sock").string());
  SetIfOther("QUIRETTE_DRIVE_C", drive_c.string());
}

// The program's state, and the test double of the file calls, which is the
// tests' own.
void ResetEverything() {
  ResetProgramState();
  ClearFileFaultsForTest();
}

}  // namespace

void ProgramTest::SetUp() {
  old_cwd_ = std::filesystem::current_path();
  // Unique across processes too: ctest runs tests side by side.
  std::string pattern = (std::filesystem::temp_directory_path() / "quirette-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir_ = pattern;
  std::filesystem::current_path(dir_);
  drive_c_ = dir_ / "drive_c";
  std::filesystem::create_directory(drive_c_);
  SetTestEnvironment(dir_, drive_c_);
  test_environment_ = Environment();
  ResetEverything();
}

void ProgramTest::TearDown() {
  ResetEverything();
  std::filesystem::current_path(old_cwd_);
  RestoreEnvironment(test_environment_);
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
