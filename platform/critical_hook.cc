/*
 * Stores one handler pointer in module state, which the setter replaces and each raised fault
 * reads afresh.
 */
#include "platform/critical_hook.h"

#include "platform/program_state.h"

namespace {

struct CriticalHookState {
  CriticalErrorHandlerFn handler = nullptr;
};

CriticalHookState& State() { return ModuleState<CriticalHookState>(); }

}  // namespace

void SetCriticalErrorHandler(CriticalErrorHandlerFn handler) { State().handler = handler; }
CriticalErrorHandlerFn GetCriticalErrorHandler() { return State().handler; }

// Fields not set here keep their defaults, so error stays 0 and reason empty.
Fault DeviceFault(int code, std::string device) {
  Fault fault;
  fault.code = code;
  fault.device = std::move(device);
  return fault;
}

bool RaiseCriticalError(const Fault& fault) {
  CriticalErrorHandlerFn handler = State().handler;
  // Short-circuits, so a null handler is never called.
  return handler && handler(fault);
}
