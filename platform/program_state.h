// One owner for the program's mutable state outside the settings records:
// each module keeps its state in one struct of its own, reached through one
// accessor, and every such struct registers a reset here. ResetProgramState
// puts the whole program back to the state a fresh process starts in.
#pragma once

// Adds a reset for ResetProgramState to run.
void RegisterStateReset(void (*reset)());

// Runs every registered reset, in the order they were registered.
void ResetProgramState();

// The one instance of a module's state struct, value-initialised. Its reset
// assigns State{} and then calls State::AfterReset() when the struct has one;
// it is registered on first use, so a module never used has nothing to reset.
template <class State>
State& ModuleState() {
  static State state{};
  static const bool registered = (RegisterStateReset([] {
                                    ModuleState<State>() = State{};
                                    if constexpr (requires { State::AfterReset(); })
                                      State::AfterReset();
                                  }),
                                  true);
  (void)registered;
  return state;
}
