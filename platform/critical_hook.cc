#include "platform/critical_hook.h"

namespace {
CriticalErrorHandlerFn g_handler = nullptr;
}

void SetCriticalErrorHandler(CriticalErrorHandlerFn handler) { g_handler = handler; }
CriticalErrorHandlerFn GetCriticalErrorHandler() { return g_handler; }
bool RaiseCriticalError(int code, std::string_view device) {
  return g_handler ? g_handler(code, device) : false;
}
