#include "platform/critical_hook.h"

#include "platform/program_state.h"

namespace {
struct HookState {
  CriticalErrorHandlerFn handler = nullptr;
};
CriticalErrorHandlerFn& Handler() { return ModuleState<HookState>().handler; }
}  // namespace

void SetCriticalErrorHandler(CriticalErrorHandlerFn handler) { Handler() = handler; }
CriticalErrorHandlerFn GetCriticalErrorHandler() { return Handler(); }
bool RaiseCriticalError(int code, std::string_view device) {
  return Handler() ? Handler()(code, device) : false;
}
