#include "run/sink_modules.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <memory>
#include <string_view>

#include "cups/cups_target.h"
#include "platform/exit.h"
#include "platform/sink_module.h"
#include "render/pdf_name.h"

namespace {

struct Module {
  void* handle = nullptr;
  std::string error;  // why it could not be loaded
};

// Loaded on first use and kept to the end of the program: its sinks' code
// must stay while they exist.
const Module& SinkModule() {
  static const Module module = [] {
    Module m;
    char exe[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) {
      m.error = "the program's own directory is not known";
      return m;
    }
    std::string path(exe, static_cast<std::size_t>(n));
    path = path.substr(0, path.rfind('/') + 1) + kSinkModuleName;
    m.handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!m.handle) {
      const char* why = ::dlerror();
      m.error = why ? why : path + ": cannot be loaded";
    }
    return m;
  }();
  return module;
}

void* ModuleFunction(const char* name, std::string* why) {
  const Module& m = SinkModule();
  void* f = m.handle ? ::dlsym(m.handle, name) : nullptr;
  if (!f) *why = m.handle ? std::string(name) + " missing from " + kSinkModuleName : m.error;
  return f;
}

// Stands for a PDF or CUPS printer when the module is missing: the run ends
// at start-up with the reason, as for a printer that cannot be opened.
class MissingModuleSink : public printer::Sink {
 public:
  explicit MissingModuleSink(std::string why) : why_(std::move(why)) {}
  bool Open(printer::Fault* fault) override {
    fault->code = -1;
    fault->error = kErrFileNotFound;
    fault->reason = why_;
    fault->place = "loading the printer module (" + why_ + ")";
    return false;
  }
  long Write(const char*, std::size_t, printer::Fault* fault) override {
    return Open(fault) ? 0 : -1;
  }

 private:
  std::string why_;
};

using MakeFromModule = void (*)(std::string_view, std::unique_ptr<printer::Sink>*);

printer::MakeFn MakerFromModule(const char* name) {
  return [name](std::string_view target) -> std::unique_ptr<printer::Sink> {
    std::string why;
    auto make = reinterpret_cast<MakeFromModule>(ModuleFunction(name, &why));
    if (!make) return std::make_unique<MissingModuleSink>(why);
    std::unique_ptr<printer::Sink> sink;
    make(target, &sink);
    return sink;
  };
}

}  // namespace

void RegisterModuleSinks() {
  printer::RegisterSinkKind(render::NamesPdf, MakerFromModule("quirette_make_pdf_sink"));
  // Asked first: "cups:report.pdf" names a CUPS destination, not a file.
  printer::RegisterSinkKind(cups::ClaimsTarget, MakerFromModule("quirette_make_cups_sink"));
}

int ListPrintersThroughModule(std::string* text) {
  std::string why;
  auto list =
      reinterpret_cast<int (*)(std::string*)>(ModuleFunction("quirette_list_printers", &why));
  if (!list) {
    *text = "quirette: " + why + "\n";
    return 1;
  }
  return list(text);
}
