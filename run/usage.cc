/*
 * Settles what can be answered from the command line before the screen opens. AnswerBeforeScreen
 * splits the arguments, tries the option values and then reads the choices made, stopping at the
 * first thing that ends the program. The help page joins fixed text with lines built from
 * OptionTable(), and refusals repeat its synopsis. Nothing is printed here: the caller gets the
 * exit code and both texts in an EarlyAnswer.
 */
#include "run/usage.h"

#include <algorithm>
#include <string_view>

#include "cups/printer_list.h"
#include "run/command_line.h"
#include "run/options.h"

#ifndef QUIRETTE_VERSION
// Used when the build defines no version; run/usage_test.cc expects this very number.
#define QUIRETTE_VERSION "3.11"
#endif

namespace {

constexpr std::string_view kSynopsis =
    "Usage: quirette [OPTIONS] [FILE [/SWITCHES] [TITLE WORDS...]]\n"
    "       quirette --batch [OPTIONS] FILE|- [TITLE WORDS...]\n"
    "       quirette --preview [OPTIONS] FILE [/SWITCHES] [TITLE WORDS...]\n"
    "       quirette --help | --version | --printers\n";

// Help() searches this text for the Environment heading, which must therefore stay at the start of
// a line.
constexpr std::string_view kDescription =
    "\n"
    "Prints a text file as a folded booklet on a PCL laser printer: two pages\n"
    "side by side on each landscape sheet, fronts first, then the backs.\n"
    "Options may stand anywhere on the line (\"--\" ends them). Of the other\n"
    "arguments the first is the file to print (\"-\": standard input, in batch);\n"
    "a later one that begins with \"/\" holds switch letters, any other is a\n"
    "word of the title. The options win over the switches and quirette.cfg.\n"
    "\n"
    "Switches (upper or lower case, several in one argument, e.g. /fd):\n"
    "  /Cnn  print nn copies (one or two digits)\n"
    "  /D    stamp the date on every page\n"
    "  /F    stamp the file name on every page\n"
    "  /P    do not number the pages\n"
    "  /W    no wide centre margin for hole punching\n"
    "  /A    lay the booklet out on A4 paper\n"
    "  /L    lay the booklet out on Letter paper (without /A or /L: the\n"
    "        system's paper, as PAPERSIZE or /etc/papersize name it)\n"
    "  /B    print both sides in one pass on the printer's duplex unit\n"
    "  /Sn   signatures of n sheets (1 to 40), each folded on its own\n"
    "\n"
    "Environment:\n"
    "  QUIRETTE_LPT1     where printer output goes: \"cups:NAME\" (\"cups:\" for the\n"
    "                    default destination; --printers lists them), a device\n"
    "                    (/dev/usb/lp0), a FIFO, a file, or \"|command\" fed on its\n"
    "                    standard input; unset, the file lpt1.pcl in the current\n"
    "                    directory\n"
    "  QUIRETTE_FORMAT   pcl or pdf: what a CUPS destination gets (else PCL for a\n"
    "                    raw queue, PDF for every other)\n"
    "  QUIRETTE_DRIVE_X  the directory that drive X: stands for; C: is the\n"
    "                    home directory unless QUIRETTE_DRIVE_C says otherwise\n"
    "  PAPERSIZE         the system's paper, a4 or letter (else the file PAPERCONF\n"
    "                    names, else /etc/papersize; Letter when none does)\n"
    "\n"
    "Settings: quirette.cfg (font and booklet options) and A4.Dat (page\n"
    "geometry) in the current directory. See quirette(1).\n"
    "\n"
    "Exit status: 0 printed (or quit), 1 an editor error or --printers without\n"
    "a server, 2 a refused command line, 3 a refused\n"
    "job (nothing printed), 4 the text changed while it printed, 5 a job a\n"
    "print command or CUPS queue had taken stopped by Esc, 130 stopped by\n"
    "Ctrl-C in batch, 150 + code a printer fault given up (159 out of paper),\n"
    "101 a write fault; another number a run-time error of that number.\n";

std::string OptionLines();

EarlyAnswer Help() {
  std::string text(kDescription);
  // The options come before the environment.
  const std::size_t at = text.find("\nEnvironment:");
  // The match begins at the blank line above the heading, and the option lines open with a newline
  // of their own, so both sides get a blank line. Without the heading, at would be npos and insert
  // would throw std::out_of_range.
  text.insert(at, OptionLines());
  return {0, std::string(kSynopsis) + text, ""};
}
EarlyAnswer Version() { return {0, std::string("quirette ") + QUIRETTE_VERSION + "\n", ""}; }
EarlyAnswer Printers() {
  std::string text;
  int code = cups::ListPrinters(&text);
  // The text is the list on success and the message on failure, so the code picks the stream.
  return code == 0 ? EarlyAnswer{0, text, ""} : EarlyAnswer{code, "", text};
}

// One line per option of the table, its help text beside its names; a help
// text of two lines goes on below, indented.
std::string OptionLines() {
  constexpr std::size_t kHelpColumn = 24;
  std::string out = "\nOptions:\n";
  for (const Option& o : OptionTable()) {
    // Both forms take six columns, so the long names line up with or without a short one.
    std::string names =
        o.shortName ? std::string("  -") + o.shortName + ", " : std::string("      ");
    names += "--" + std::string(o.longName);
    if (!o.valueName.empty()) names += "=" + std::string(o.valueName);
    // Pads to 24 characters but keeps at least two spaces: "  -o, --output=DEST" has 19 and gets
    // five more, while names of 23 grow to 25 and push their help text right.
    names.resize(std::max(names.size() + 2, kHelpColumn), ' ');
    std::string_view help = o.help;
    // Writes the lines that end in a newline and leaves the last to the statement after the loop.
    // The names are blanked after the first line so that they appear once.
    for (std::size_t nl; (nl = help.find('\n')) != std::string_view::npos;
         help.remove_prefix(nl + 1)) {
      out += names + std::string(help.substr(0, nl)) + "\n";
      names.assign(kHelpColumn, ' ');
    }
    out += names + std::string(help) + "\n";
  }
  return out;
}

EarlyAnswer Refused(const std::string& why) {
  std::string err = "quirette: " + why + "\n";
  err += kSynopsis;
  err += "Run 'quirette --help' for the options.\n";
  return {2, "", err};
}

}  // namespace

bool AnswerBeforeScreen(const std::vector<std::string>& args, EarlyAnswer* answer) {
  const SplitLine line = SplitCommandLine(args);
  if (!line.error.empty()) {
    *answer = Refused(line.error);
    return true;
  }
  std::string why;
  // The values are looked at here; the run takes them again over its settings files.
  Settings checked;
  if (!ApplyOptions(line, checked, &why)) {
    *answer = Refused(why);
    return true;
  }
  const RunChoices& run = Choices();
  // Help wins over version, and version over the printer list. Standing before the batch checks,
  // this lets "-bh" show the help though no file is given.
  if (run.help || run.version || run.printers) {
    *answer = run.help ? Help() : run.version ? Version() : Printers();
    return true;
  }
  // An empty first operand, as in -b -- "", counts as no file; "-" is not empty and passes.
  if (run.batch && (line.operands.empty() || line.operands[0].empty())) {
    *answer = Refused("a batch run needs the file to print (or - for standard input)");
    return true;
  }
  // A preview needs someone at the screen.
  if (run.batch && run.preview) {
    *answer = Refused("--preview shows the sheets on the screen: it cannot go with --batch");
    return true;
  }
  // *answer is still as the caller passed it.
  return false;
}
