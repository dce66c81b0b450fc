/*
 * Ends the program by running the registered handlers and then throwing ProgramExit. Handlers,
 * last message and sink share one ExitState; RunTimeError only builds its text and leaves the rest
 * to HaltWithMessage.
 */
#include "platform/exit.h"

#include <cstdio>
#include <vector>

#include "platform/program_state.h"

namespace {

struct ExitState {
  std::vector<std::function<void()>> handlers;   // run the last added first
  std::string message;                           // what the last end printed
  std::function<void(const std::string&)> sink;  // stderr when empty
};

ExitState& State() { return ModuleState<ExitState>(); }

std::vector<std::function<void()>>& Handlers() { return State().handlers; }
std::string& Message() { return State().message; }
std::function<void(const std::string&)>& Sink() { return State().sink; }

void RunHandlers() {
  auto& handlers = Handlers();
  // A handler that ends the program again must not run the chain twice.
  while (!handlers.empty()) {
    // Moved out and popped before the call, so the handler may itself add handlers, which this
    // loop then runs too.
    auto handler = std::move(handlers.back());
    handlers.pop_back();
    if (handler) handler();
  }
}

}  // namespace

void AddExitHandler(std::function<void()> handler) { Handlers().push_back(std::move(handler)); }

void Halt(int code) {
  RunHandlers();
  Message().clear();
  throw ProgramExit{code};
}

void HaltWithMessage(int code, std::string_view message) {
  // The message is set only after the handlers: if one of them ends the program itself, its
  // exception leaves here and its code and message stand.
  RunHandlers();
  Message() = std::string(message);
  if (Sink()) {
    Sink()(Message());
  } else {
    std::fprintf(stderr, "%s\n", Message().c_str());
  }
  throw ProgramExit{code};
}

void RunTimeError(int code, std::string_view place) {
  HaltWithMessage(code, "Runtime error " + std::to_string(code) + " at " + std::string(place) + ".");
}

const std::string& LastExitMessage() { return Message(); }

void SetExitMessageSink(std::function<void(const std::string&)> sink) { Sink() = std::move(sink); }

void ResetExitState() {
  Handlers().clear();
  Message().clear();
}
