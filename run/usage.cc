#include "run/usage.h"

#include <string_view>

#include "cups/printer_list.h"
#include "run/command_line.h"

#ifndef QUIRETTE_VERSION
#define QUIRETTE_VERSION "3.11"
#endif

namespace {

constexpr std::string_view kSynopsis =
    "Usage: quirette [FILE [/SWITCHES] [TITLE WORDS...]]\n"
    "       quirette --help | --version | --printers\n";

constexpr std::string_view kDescription =
    "\n"
    "Prints a text file as a folded booklet on a PCL laser printer: two pages\n"
    "side by side on each landscape sheet, fronts first, then the backs.\n"
    "The first argument is always the file to print; a later argument that\n"
    "begins with \"/\" holds switch letters, any other is a word of the title.\n"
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
    "Options:\n"
    "  -h, --help  show this page\n"
    "  --version   show the version\n"
    "  --printers  list the CUPS destinations and what each one gets\n"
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
    "geometry) in the current directory. See quirette(1).\n";

EarlyAnswer Help() { return {0, std::string(kSynopsis) + std::string(kDescription), ""}; }
EarlyAnswer Version() { return {0, std::string("quirette ") + QUIRETTE_VERSION + "\n", ""}; }
EarlyAnswer Printers() {
  std::string text;
  int code = cups::ListPrinters(&text);
  return code == 0 ? EarlyAnswer{0, text, ""} : EarlyAnswer{code, "", text};
}

// The options a Unix user expects; each is understood wherever it stands,
// also in the place of the file to print.
struct UnixOption {
  std::string_view shortName;  // empty when there is none
  std::string_view longName;
  EarlyAnswer (*answer)();
};
constexpr UnixOption kUnixOptions[] = {
    {"-h", "--help", Help},
    {"", "--version", Version},
    {"", "--printers", Printers},
};

const UnixOption* FindUnixOption(std::string_view arg) {
  for (const UnixOption& o : kUnixOptions)
    if (arg == o.longName || (!o.shortName.empty() && arg == o.shortName)) return &o;
  return nullptr;
}

EarlyAnswer UnknownOption(std::string_view arg) {
  std::string err = "quirette: unknown option '" + std::string(arg) +
                    "'; switches begin with /, for example " + SwitchExample(arg) + "\n";
  err += kSynopsis;
  err += "Run 'quirette --help' for the switches.\n";
  return {2, "", err};
}

}  // namespace

bool AnswerBeforeScreen(const std::vector<std::string>& args, EarlyAnswer* answer) {
  for (const std::string& arg : args) {
    if (const UnixOption* o = FindUnixOption(arg)) {
      *answer = o->answer();
      return true;
    }
  }
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (LooksLikeUnixOption(args[i])) {
      *answer = UnknownOption(args[i]);
      return true;
    }
  }
  return false;
}
