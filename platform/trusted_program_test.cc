#include "platform/trusted_program.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/program_test.h"

namespace {

namespace fs = std::filesystem;

class TrustedProgramTest : public ProgramTest {
 protected:
  // A program file at dir_/sub/name with the given modes; the reason it is
  // refused, or "" when it may run.
  // group: the group of both, unchanged when -1.
  std::string Refusal(mode_t dirMode, mode_t fileMode, uid_t fileOwner = ::geteuid(),
                      gid_t group = static_cast<gid_t>(-1)) {
    fs::create_directories(dir_ / "sub");
    WriteFile("sub/helper", "#!/bin/sh\n");
    const std::string path = (dir_ / "sub/helper").string();
    EXPECT_EQ(::chmod(path.c_str(), fileMode), 0);
    EXPECT_EQ(::chown(path.c_str(), fileOwner, group), 0);
    EXPECT_EQ(::chown((dir_ / "sub").c_str(), static_cast<uid_t>(-1), group), 0);
    EXPECT_EQ(::chmod((dir_ / "sub").c_str(), dirMode), 0);
    std::string real, why;
    bool trusted = TrustedProgram(path, &real, &why);
    EXPECT_EQ(trusted, why.empty()) << why;
    return why;
  }
};

TEST_F(TrustedProgramTest, RunsOnlyWhatNoOtherUserCouldHavePutThere) {
  const std::string file = (dir_ / "sub/helper").string();
  const std::string sub = (dir_ / "sub").string();
  struct Case {
    mode_t dir, file;
    std::string refusal;
  } cases[] = {
      {0755, 0755, ""},
      {0700, 0500, ""},
      // Others can add files to a sticky directory but not replace ours.
      {01777, 0755, ""},
      {0757, 0755, sub + " can be written by other users"},
      {0755, 0757, file + " can be written by other users"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Refusal(c.dir, c.file), c.refusal) << std::oct << c.dir << " " << c.file;
  }
}

// Group write is harmless in a group that only the owner is in (a user's
// own group, as Debian makes one for every user), not in one that another
// user shares.
TEST_F(TrustedProgramTest, GroupWriteCountsOnlyWhereTheGroupHasOtherUsers) {
  const std::string file = (dir_ / "sub/helper").string();
  const std::string sub = (dir_ / "sub").string();
  // A gid the system knows no group for: who is in it cannot be told.
  gid_t unknown = 0;
  for (gid_t g = 40000; g < 40100 && !unknown; ++g) {
    bool used = ::getgrgid(g) != nullptr;
    ::setpwent();
    while (const struct passwd* user = ::getpwent()) used = used || user->pw_gid == g;
    ::endpwent();
    if (!used) unknown = g;
  }
  if (::geteuid() != 0 || !unknown) GTEST_SKIP() << "only root can give a file a group";
  EXPECT_EQ(Refusal(0775, 0755, ::geteuid(), unknown), sub + " can be written by other users")
      << "a group the system does not know";
  // nogroup is the own group of the user nobody.
  const struct passwd* nobody = ::getpwnam("nobody");
  if (!nobody) GTEST_SKIP() << "no user nobody";
  EXPECT_EQ(Refusal(0775, 0755, ::geteuid(), nobody->pw_gid),
            sub + " can be written by other users");
  EXPECT_EQ(Refusal(0755, 0775, ::geteuid(), nobody->pw_gid),
            file + " can be written by other users");
  // root's own group, which no one else is in.
  if (::getgrgid(0) && ::getgrgid(0)->gr_mem[0] == nullptr) {
    EXPECT_EQ(Refusal(0775, 0775, ::geteuid(), 0), "");
  }
}

TEST_F(TrustedProgramTest, RefusesAFileOfAnotherUser) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
  EXPECT_EQ(Refusal(0755, 0755, 65534),
            (dir_ / "sub/helper").string() + " belongs to another user");
}

TEST_F(TrustedProgramTest, FollowsLinksAndJudgesTheirTarget) {
  ASSERT_EQ(Refusal(0777, 0755), (dir_ / "sub").string() + " can be written by other users");
  fs::create_symlink(dir_ / "sub/helper", dir_ / "link");
  std::string real, why;
  EXPECT_FALSE(TrustedProgram((dir_ / "link").string(), &real, &why));
  EXPECT_EQ(real, (fs::canonical(dir_) / "sub/helper").string());
  EXPECT_FALSE(TrustedProgram((dir_ / "missing").string(), &real, &why));
  EXPECT_NE(why.find("No such file or directory"), std::string::npos) << why;
  EXPECT_FALSE(TrustedProgram(dir_.string(), &real, &why));
  EXPECT_NE(why.find("is not a program file"), std::string::npos) << why;
}

}  // namespace
