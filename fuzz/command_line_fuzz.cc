// The command line on any arguments: the job texts get values within their
// storage, the copies are "1" or a count the printer takes, and only the
// copies echo on the top row is drawn.
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/args.h"
#include "platform/console.h"
#include "platform/screen.h"
#include "run/command_line.h"
#include "run/options.h"
#include "settings/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // Arguments are separated by byte 0, as they are in memory.
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size && args.size() < 64; ++i) {
    if (data[i] == 0)
      args.emplace_back();
    else
      args.back().push_back(static_cast<char>(data[i]));
  }
  FuzzConsole keys;
  StartFuzzRun(keys, nullptr);
  SetArgs(args);
  Settings settings = DefaultSettings();
  ClearJobTexts(settings.job);
  ParseCommandLine(settings);
  const JobOptions& j = settings.job;
  const SplitLine line = SplitCommandLine(args);
  const std::string file = line.operands.empty() ? std::string() : line.operands[0];
  FuzzCheck(j.FileToPrint == file || (file.size() > kPathCapacity && j.FileToPrint.empty()),
            "the first argument that is no option is the file, whole");
  FuzzCheck(j.Title.size() <= 79, "the title holds at most 79 characters");
  std::string_view copies = j.Copies.view();
  bool count = !copies.empty() && copies.find_first_not_of("0123456789") == std::string_view::npos &&
               copies.find_first_not_of('0') != std::string_view::npos;
  FuzzCheck(count, "the copies are a count above 0");
  for (const Text<1>* t : {&j.FileNameStamp, &j.DateStamp, &j.NumberPages, &j.HolePunchMargin, &j.SeriesII})
    FuzzCheck(*t == "Y" || *t == "N", "a yes/no option is Y or N");
  const Screen& s = console::screen();
  for (int row = 2; row <= Screen::kRows; ++row)
    FuzzCheck(s.RowText(row) == std::string(80, ' '), "only the top row is drawn");
  SetArgs({});
  EndFuzzRun();
  return 0;
}
