// The GNU options of the command line: one table of every option, the
// parser that takes them from anywhere on the line ("--" ends them), and
// the choices of the run they make beside the settings records.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "settings/settings.h"

// What an option decides about the run itself rather than the booklet.
struct RunChoices {
  bool batch = false;     // -b: the whole job without the screen
  bool force = false;     // --force: a file that looks like no text prints anyway
  bool preview = false;   // --preview: the program opens in the preview of the job
  int waitSeconds = 300;  // --wait: how long a batch run waits for a printer fault to clear
  std::string output;     // -o: where the printer output goes; empty: QUIRETTE_LPT1
  bool help = false, version = false, printers = false;
};
RunChoices& Choices();

// One option: its names, its value's name in the help (empty: it takes
// none), its help line, and what it sets. apply checks the value and sets
// the choice; false with *why, in the program's words, for a value out of
// range.
struct Option {
  char shortName;  // 0 when there is none
  std::string_view longName;
  std::string_view valueName;
  std::string_view help;
  bool (*apply)(std::string_view value, Settings& settings, std::string* why);
};

// Every option, in the order --help lists them.
const std::vector<Option>& OptionTable();

// The command line split: the options found, with their values, in the order
// given, and everything else (the file, "/" switches, title words) in order.
struct SplitLine {
  struct Given {
    const Option* option;
    std::string value;
  };
  std::vector<Given> options;
  std::vector<std::string> operands;
  std::string error;  // a refused line: what is wrong, naming the option
};

// "-" alone and "-" before a character that is not a letter ("-1") are
// operands; so is everything after "--". A short option's value may follow
// it in the same argument ("-c2") or be the next one ("-o out.pdf"), a long
// one's after "=" or as the next argument.
SplitLine SplitCommandLine(const std::vector<std::string>& args);

// Applies the options found (the last given wins), over whatever the
// settings files and the "/" switches set. False with *why for the first
// value refused.
bool ApplyOptions(const SplitLine& line, Settings& settings, std::string* why);

// The long option nearest to an unknown one, "--output" for "--outptu".
std::string NearestOption(std::string_view unknown);
