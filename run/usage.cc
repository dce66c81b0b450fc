#include "run/usage.h"

#include <string_view>

#ifndef QUIRETTE_VERSION
#define QUIRETTE_VERSION "3.11"
#endif

namespace {

constexpr std::string_view kUsage =
    "Usage: quirette [FILE [/SWITCHES] [TITLE WORDS...]]\n"
    "       quirette --help | --version | --printers\n"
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
    "\n"
    "Settings: quirette.cfg (font options) and A4.Dat (page geometry) in the\n"
    "current directory. See quirette(1).";

}  // namespace

bool InfoRequested(int argc, char** argv, std::string* text) {
  if (argc != 2 || argv[1] == nullptr) return false;
  std::string_view arg = argv[1];
  if (arg == "--help") {
    *text = kUsage;
    return true;
  }
  if (arg == "--version") {
    *text = std::string("quirette ") + QUIRETTE_VERSION;
    return true;
  }
  return false;
}
