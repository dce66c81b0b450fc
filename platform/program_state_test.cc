/*
 * Dirties module state, calls ResetProgramState once and reads the state back, first with a local
 * struct, then with the platform's own modules.
 */
#include "platform/program_state.h"

#include <gtest/gtest.h>

#include "platform/args.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/critical_hook.h"
#include "platform/exit.h"
#include "tests/program_test.h"

namespace {

class ProgramStateTest : public ProgramTest {};

struct Counter {
  int value = 7;
  // Static, so assigning Counter{} in the reset leaves it alone and the count keeps growing; hence
  // the test compares with the value before.
  static inline int resets = 0;
  static void AfterReset() { ++resets; }
};

TEST_F(ProgramStateTest, ResetPutsAModuleStateBackAndRunsItsAfterReset) {
  // This first use also registers Counter's reset; value goes from 7 to 99 and back to 7.
  ModuleState<Counter>().value = 99;
  const int before = Counter::resets;
  ResetProgramState();
  EXPECT_EQ(ModuleState<Counter>().value, 7);
  EXPECT_EQ(Counter::resets, before + 1);
}

bool Retry(const Fault&) { return true; }

TEST_F(ProgramStateTest, ResetLeavesThePlatformAsAFreshProcessHasIt) {
  SetArgs({"a.txt", "/f"});
  LocalTime t{1999, 1, 2, 3, 4, 5};
  SetFixedTimeForTest(&t);
  SetCriticalErrorHandler(Retry);
  bool ran = false;
  AddExitHandler([&] { ran = true; });
  console::SetCursorShape(0x2000);
  console::screen().WriteAt(1, 1, "x", 0x07);

  ResetProgramState();
  EXPECT_EQ(ParamCount(), 0);
  EXPECT_NE(Now().year, 1999);  // the system clock again
  EXPECT_EQ(GetCriticalErrorHandler(), nullptr);
  EXPECT_EQ(console::CursorShape(), 0x0607);
  EXPECT_EQ(console::screen().RowText(1), std::string(80, ' '));
  // Halt precedes the check of ran, which would otherwise be false even with the handler still
  // registered.
  EXPECT_THROW(Halt(0), ProgramExit);
  EXPECT_FALSE(ran);  // the handler went with the state it would restore
}

}  // namespace
