#include "platform/critical_hook.h"

#include <string>

#include "platform/program_state.h"

namespace {

struct CriticalHookState {
  CriticalErrorHandlerFn handler = nullptr;
  std::string reason;  // of the fault being answered
};

CriticalHookState& State() { return ModuleState<CriticalHookState>(); }

}  // namespace

void SetCriticalErrorHandler(CriticalErrorHandlerFn handler) { State().handler = handler; }
CriticalErrorHandlerFn GetCriticalErrorHandler() { return State().handler; }

bool RaiseCriticalError(int code, std::string_view device, std::string_view reason) {
  CriticalHookState& s = State();
  if (!s.handler) return false;
  s.reason = std::string(reason);
  const bool retry = s.handler(code, device);
  s.reason.clear();
  return retry;
}

std::string_view CriticalErrorReason() { return State().reason; }
