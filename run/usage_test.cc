#include "run/usage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

bool Info(std::vector<std::string> args, std::string* text) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return InfoRequested(static_cast<int>(args.size()), argv.data(), text);
}

TEST(UsageTest, OnlyALoneHelpOrVersionAsksForInformation) {
  std::string text;
  ASSERT_TRUE(Info({"quirette", "--version"}, &text));
  EXPECT_EQ(text, "quirette 3.11");
  ASSERT_TRUE(Info({"quirette", "--help"}, &text));
  for (const char* part : {"/C", "/D", "/F", "/P", "/W", "QUIRETTE_LPT1", "QUIRETTE_DRIVE_X"})
    EXPECT_NE(text.find(part), std::string::npos) << part;

  text = "untouched";
  EXPECT_FALSE(Info({"quirette"}, &text));
  EXPECT_FALSE(Info({"quirette", "report.txt"}, &text));
  EXPECT_FALSE(Info({"quirette", "--help", "x"}, &text));  // a title word, then
  EXPECT_FALSE(Info({"quirette", "report.txt", "--version"}, &text));
  EXPECT_FALSE(Info({"quirette", "-help"}, &text));
  EXPECT_EQ(text, "untouched");
}

}  // namespace
