// The base of every test fixture: the program as a fresh process starts it
// (ResetProgramState, no injected file faults), in a temporary directory of
// its own that is also the working directory, with an environment that does
// not depend on the machine. At the end the state is reset again and every
// variable the test changed is put back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes bytes to a file relative to the temporary directory.
  void WriteFile(const std::filesystem::path& name, const std::string& bytes);
  std::string ReadFile(const std::filesystem::path& name);

  std::filesystem::path dir_;      // the temporary directory, also the working one
  std::filesystem::path drive_c_;  // what C: stands for, also HOME: dir_/drive_c

 private:
  std::filesystem::path old_cwd_;
  std::map<std::string, std::string> test_environment_;  // as SetUp left it
};
