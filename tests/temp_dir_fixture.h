// Runs each test in a fresh temporary directory, with drive C: mapped to a
// folder inside it, and puts the working directory back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes bytes to a file relative to the temporary directory.
  void WriteFile(const std::filesystem::path& name, const std::string& bytes);
  std::string ReadFile(const std::filesystem::path& name);

  std::filesystem::path dir_;      // the temporary directory, also the working one
  std::filesystem::path drive_c_;  // what C: stands for during the test

 private:
  std::filesystem::path old_cwd_;
  std::string old_drive_c_;
  bool had_drive_c_ = false;
};
