#include "platform/critical_hook.h"

#include <string>

#include "platform/program_state.h"

namespace {

struct CriticalHookState {
  CriticalErrorHandlerFn handler = nullptr;
  std::string reason;  // of the fault being answered
  std::string problem;
};

CriticalHookState& State() { return ModuleState<CriticalHookState>(); }

}  // namespace

void SetCriticalErrorHandler(CriticalErrorHandlerFn handler) { State().handler = handler; }
CriticalErrorHandlerFn GetCriticalErrorHandler() { return State().handler; }

bool RaiseCriticalError(int code, std::string_view device, std::string_view reason,
                        std::string_view problem) {
  CriticalHookState& s = State();
  if (!s.handler) return false;
  s.reason = std::string(reason);
  s.problem = std::string(problem);
  // Cleared however the handler ends (a test's key script can run out).
  struct Clear {
    ~Clear() {
      State().reason.clear();
      State().problem.clear();
    }
  } clear;
  return s.handler(code, device);
}

std::string_view CriticalErrorReason() { return State().reason; }
std::string_view CriticalErrorProblem() { return State().problem; }
