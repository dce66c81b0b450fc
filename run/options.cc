/*
 * Parses command-line options in two passes driven by one table. SplitCommandLine checks only the
 * form of the line: it matches names, pairs them with their values and sets the rest aside as
 * operands. ApplyOptions then calls the apply of each option found, which checks the value and
 * stores it in the Settings passed in or in the shared Choices() record. Between the passes a
 * SplitLine points into the table, which lives as long as the program. The table's help texts also
 * feed NearestOption, which looks up switch letters in them to suggest a name for an unknown
 * option.
 */
#include "run/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/charset.h"
#include "platform/program_state.h"
#include "settings/settings.h"

namespace {

// A whole number of plain digits from lo to hi; "a number from lo to hi"
// otherwise.
bool WholeNumber(std::string_view value, int lo, int hi, int* out, std::string* why) {
  int n = 0;
  // from_chars stops at the first character that is no digit, so the end check refuses "12x"; a
  // number too large for int shows in ec. A minus sign does parse, and "-1" then fails the range
  // check.
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (value.empty() || value[0] == '+' || ec != std::errc() || end != value.data() + value.size() ||
      n < lo || n > hi) {
    *why = "'" + std::string(value) + "' is not a number from " + std::to_string(lo) + " to " +
           std::to_string(hi);
    return false;
  }
  *out = n;
  return true;
}

// A decimal such as 9.2 or 0.005 with lo < value <= hi (lo itself with
// loIncluded).
bool Decimal(std::string_view value, double lo, bool loIncluded, double hi, const char* range,
             double* out, std::string* why) {
  const std::string text(value);
  char* end = nullptr;
  const double x = text.empty() ? NAN : std::strtod(text.c_str(), &end);
  // strtod alone would also take "1e-3", "nan", signs and leading blanks, so the text may hold
  // only digits and points. The end check refuses "1.2.3", where strtod stops after "1.2".
  const bool plain = !text.empty() && end == text.c_str() + text.size() &&
                     text.find_first_not_of("0123456789.") == std::string::npos;
  if (!plain || !std::isfinite(x) || x > hi || x < lo || (!loIncluded && x == lo)) {
    *why = "'" + text + "' is not " + range;
    return false;
  }
  *out = x;
  return true;
}

bool Yes(Text<1>& field) { return field = "Y", true; }
bool No(Text<1>& field) { return field = "N", true; }

bool Output(std::string_view v, Settings&, std::string* why) {
  // An empty output means "not chosen" in Choices(), and main would then leave QUIRETTE_LPT1 as it
  // is, so an empty name is refused.
  if (v.empty()) return *why = "the output needs a name", false;
  Choices().output = std::string(v);
  return true;
}
bool Title(std::string_view v, Settings& s, std::string*) {
  // Code page 437 cells, as a title typed on the form holds, at most 79 as
  // title words give; the words as given for the routes that print UTF-8.
  s.job.Title = charset::TextToCells(v);
  // Cut after the conversion, so that 79 counts cells: an accented e is two bytes in UTF-8 but one
  // cell.
  s.job.Title.truncate(79);
  s.job.TitleGiven = std::string(v);
  return true;
}
bool Copies(std::string_view v, Settings& s, std::string* why) {
  int n = 0;
  if (!WholeNumber(v, 1, 99, &n, why)) return false;
  // Written back from the number, so "07" is stored as "7"; the "/C07" switch keeps its zero.
  s.job.Copies = std::to_string(n);
  return true;
}
bool Paper(std::string_view v, Settings& s, std::string* why) {
  if (PaperChoiceFromName(v, &s.booklet.Paper)) return true;
  *why = "'" + std::string(v) + "' is not system, letter or a4";
  return false;
}
bool Signatures(std::string_view v, Settings& s, std::string* why) {
  int n = 0;
  if (!WholeNumber(v, 0, kMaxSignatureSheets, &n, why)) return false;
  s.booklet.SignatureSheets = static_cast<int16_t>(n);
  return true;
}
bool Creep(std::string_view v, Settings& s, std::string* why) {
  return Decimal(v, 0, true, 0.020, "inches from 0.000 to 0.020", &s.booklet.creep, why);
}
// The font options as the font options form holds them: two digits, three
// for the first page number.
bool FontNumber(std::string_view v, int lo, int hi, int16_t* field, std::string* why) {
  int n = 0;
  // The range check comes before the narrowing: the largest bound passed in is 999, so the value
  // fits int16_t.
  if (!WholeNumber(v, lo, hi, &n, why)) return false;
  *field = static_cast<int16_t>(n);
  return true;
}
bool LinesPerInch(std::string_view v, Settings& s, std::string* why) {
  return Decimal(v, 0, false, 99, "a number above 0 and up to 99", &s.font.LinesPerInch, why);
}
bool Wait(std::string_view v, Settings&, std::string* why) {
  return WholeNumber(v, 0, 86400, &Choices().waitSeconds, why);
}

// Options whose name is all they say.
bool Flag(bool* choice) { return *choice = true, true; }

}  // namespace

// The record outlasts a parse: a flag set by one line stays set until the record is replaced.
RunChoices& Choices() { return ModuleState<RunChoices>(); }

// Built on the first call and not changed after, so pointers to its rows stay valid. Row order
// counts beyond --help, as the searches keep the first match. The switch in parentheses in a help
// text is data too: OptionOfSwitch finds "(/F)" there, so rewording it changes what is suggested
// for "-f".
const std::vector<Option>& OptionTable() {
  // The help texts fit one line of --help after the names.
  static const std::vector<Option> table = {
      {'b', "batch", "", "the whole job without the screen (see quirette(1))",
       [](std::string_view, Settings&, std::string*) { return Flag(&Choices().batch); }},
      {'o', "output", "DEST",
       "where the output goes, as QUIRETTE_LPT1 says: a path,\n"
       "a .pdf, cups:NAME, cups: or |command",
       Output},
      {'t', "title", "TEXT", "a cover with this title", Title},
      {'c', "copies", "N", "N copies, 1 to 99 (/Cnn)", Copies},
      {0, "name-stamp", "", "the file name on every page (/F)",
       [](std::string_view, Settings& s, std::string*) { return Yes(s.job.FileNameStamp); }},
      {0, "date-stamp", "", "the date on every page (/D)",
       [](std::string_view, Settings& s, std::string*) { return Yes(s.job.DateStamp); }},
      {0, "no-page-numbers", "", "do not number the pages (/P)",
       [](std::string_view, Settings& s, std::string*) { return No(s.job.NumberPages); }},
      {0, "no-hole-punch", "", "no wide centre margin for hole punching (/W)",
       [](std::string_view, Settings& s, std::string*) { return No(s.job.HolePunchMargin); }},
      {0, "no-center-line", "", "no rule along the fold",
       [](std::string_view, Settings& s, std::string*) {
         s.job.CenterLine = "N";
         return true;
       }},
      {0, "no-blank-note", "", "no note on the pages left blank",
       [](std::string_view, Settings& s, std::string*) {
         s.job.BlankPageNote = "N";
         return true;
       }},
      {0, "face-up", "", "the printer stacks its output face up (SERIES II N)",
       [](std::string_view, Settings& s, std::string*) { return No(s.job.SeriesII); }},
      {0, "paper", "SIZE", "system, letter or a4 (/L, /A)", Paper},
      {0, "duplex", "", "both sides in one pass on the duplex unit (/B)",
       [](std::string_view, Settings& s, std::string*) { return Flag(&s.booklet.Duplex); }},
      {0, "signatures", "N", "signatures of N sheets, 1 to 40; 0 one booklet (/Sn)", Signatures},
      {0, "creep", "INCHES",
       "creep: inches per sheet for the paper's thickness,\n"
       "0.000 to 0.020",
       Creep},
      {0, "start-page", "N", "the number of the first page, 0 to 999",
       [](std::string_view v, Settings& s, std::string* why) {
         return FontNumber(v, 0, 999, &s.font.StartingPageNum, why);
       }},
      {0, "typeface", "N", "the PCL typeface, 0 to 99 (3 Courier, 4 Helvetica)",
       [](std::string_view v, Settings& s, std::string* why) {
         return FontNumber(v, 0, 99, &s.font.Typeface, why);
       }},
      {0, "pitch", "N", "characters per inch, 1 to 99",
       [](std::string_view v, Settings& s, std::string* why) {
         return FontNumber(v, 1, 99, &s.font.Pitch, why);
       }},
      {0, "lines-per-inch", "N", "the line spacing, such as 9.2", LinesPerInch},
      {0, "line-length", "N", "characters before a line wraps, 1 to 99",
       [](std::string_view v, Settings& s, std::string* why) {
         return FontNumber(v, 1, 99, &s.font.MaxCharsPerLine, why);
       }},
      {0, "wait", "SECONDS", "how long a batch run waits for a fault to clear (300)", Wait},
      {0, "force", "", "print a file that does not look like a text",
       [](std::string_view, Settings&, std::string*) { return Flag(&Choices().force); }},
      {0, "preview", "", "open in the preview of the sheets (Esc quits)",
       [](std::string_view, Settings&, std::string*) { return Flag(&Choices().preview); }},
      {'h', "help", "", "show this page",
       [](std::string_view, Settings&, std::string*) { return Flag(&Choices().help); }},
      {0, "version", "", "show the version",
       [](std::string_view, Settings&, std::string*) { return Flag(&Choices().version); }},
      {0, "printers", "", "list the CUPS destinations and what each one gets",
       [](std::string_view, Settings&, std::string*) { return Flag(&Choices().printers); }},
  };
  return table;
}

namespace {

// Exact names only: "--sig" is refused, with "--signatures" as the suggestion.
const Option* LongOption(std::string_view name) {
  for (const Option& o : OptionTable())
    if (o.longName == name) return &o;
  return nullptr;
}

const Option* ShortOption(char c) {
  for (const Option& o : OptionTable())
    if (o.shortName != 0 && o.shortName == c) return &o;
  return nullptr;
}

std::string Named(const Option& o) { return "--" + std::string(o.longName); }

std::string Unknown(std::string_view arg) {
  return "unknown option '" + std::string(arg) + "'; the nearest is '" + NearestOption(arg) + "'";
}

// A bare "--" passes as an option too, so SplitCommandLine must test for it before calling
// TakeLong, which would see an empty name. The cast is needed because isalpha is undefined for
// negative char values, which UTF-8 bytes can have.
bool IsOption(std::string_view arg) {
  return arg.size() >= 2 && arg[0] == '-' &&
         (arg[1] == '-' || std::isalpha(static_cast<unsigned char>(arg[1])));
}

// "--name", "--name=value" or "--name value"; false with line->error.
bool TakeLong(const std::vector<std::string>& args, std::size_t* i, SplitLine* line) {
  const std::string_view arg = args[*i];
  const std::size_t eq = arg.find('=');
  // In "--copies=2" the "=" is at index 8, so 6 characters from index 2 give "copies". Without "="
  // the count is npos, which takes all that is left.
  const std::string_view name = arg.substr(2, eq == std::string_view::npos ? eq : eq - 2);
  const Option* o = LongOption(name);
  if (!o) return line->error = Unknown(arg.substr(0, eq)), false;
  if (o->valueName.empty()) {
    if (eq != std::string_view::npos)
      return line->error = "option '" + Named(*o) + "' takes no value", false;
    line->options.push_back({o, ""});
    return true;
  }
  if (eq != std::string_view::npos) {
    // Only the first "=" splits, so a value may hold others. "--output=" gives an empty value
    // here, which its apply refuses later.
    line->options.push_back({o, std::string(arg.substr(eq + 1))});
    return true;
  }
  if (*i + 1 >= args.size())
    return line->error = "option '" + Named(*o) + "' needs a value (" + Named(*o) + "=" +
                         std::string(o->valueName) + ")",
           false;
  // Moving the caller's index past the value keeps it from being read again as an operand. The
  // next argument is taken whatever it looks like, so "--wait -1" hands "-1" to the range check.
  line->options.push_back({o, args[++*i]});
  return true;
}

// "-b", "-bc2", "-o out.pdf", "-oout.pdf"; false with line->error.
bool TakeShort(const std::vector<std::string>& args, std::size_t* i, SplitLine* line) {
  const std::string_view arg = args[*i];
  // Letters are read as flags until one takes a value; that one gets the rest of the argument and
  // ends the loop. In "-bc2" b is a flag and c gets "2".
  for (std::size_t j = 1; j < arg.size(); ++j) {
    const Option* o = ShortOption(arg[j]);
    if (!o) return line->error = Unknown(std::string("-") + arg[j]), false;
    if (o->valueName.empty()) {
      line->options.push_back({o, ""});
      continue;
    }
    if (j + 1 < arg.size()) {
      line->options.push_back({o, std::string(arg.substr(j + 1))});
    } else if (*i + 1 < args.size()) {
      line->options.push_back({o, args[++*i]});
    } else {
      return line->error = "option '-" + std::string(1, o->shortName) + "' needs a value (-" +
                           std::string(1, o->shortName) + " " + std::string(o->valueName) + ")",
             false;
    }
    return true;
  }
  return true;
}

// The edit distance between two names, for the nearest match.
std::size_t Distance(std::string_view a, std::string_view b) {
  // Only one row of the edit-distance table is kept. After pass i, row[j] is the cost of turning
  // the first i characters of a into the first j of b. "outptu" to "output" costs 2, one
  // replacement for each swapped letter.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The old row[j] is the diagonal of the next column, so it is saved before being
      // overwritten.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

SplitLine SplitCommandLine(const std::vector<std::string>& args) {
  SplitLine line;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Tested first, so that after "--" a second "--" is an operand like the rest.
    if (optionsEnded || !IsOption(arg)) {
      line.operands.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (!(arg[1] == '-' ? TakeLong(args, &i, &line) : TakeShort(args, &i, &line))) {
      // Stops at the first error. Options found before it stay in line, so a caller must look at
      // error first.
      return line;
    }
  }
  return line;
}

bool ApplyOptions(const SplitLine& line, Settings& settings, std::string* why) {
  // Applied in the order given, so a later value overwrites an earlier one. Nothing is undone on a
  // refusal: what the options before it set stays set.
  for (const SplitLine::Given& given : line.options) {
    std::string reason;
    if (!given.option->apply(given.value, settings, &reason)) {
      *why = Named(*given.option) + ": " + reason;
      return false;
    }
  }
  return true;
}

namespace {

// The option that does what the "/" switch of this letter does, as its help
// names it ("(/F)", "(/L, /A)", "(/Sn)"); nullptr when none does.
const Option* OptionOfSwitch(char letter) {
  const std::string sw =
      std::string("/") + static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  for (const Option& o : OptionTable()) {
    const std::size_t at = o.help.find(sw);
    // The character after the letter must close, count or separate: "/S" matches in "(/Sn)" and
    // "/L" in "(/L, /A)".
    if (at != std::string_view::npos && at + 2 < o.help.size() &&
        std::string_view(")n,").find(o.help[at + 2]) != std::string_view::npos)
      return &o;
  }
  return nullptr;
}

}  // namespace

std::string NearestOption(std::string_view unknown) {
  const std::size_t start = unknown.find_first_not_of('-');
  const std::string_view name = start == std::string_view::npos ? "" : unknown.substr(start);
  // One letter: a DOS switch letter means the option of that switch; for
  // any other, no name is near enough to guess.
  if (name.size() == 1) {
    const Option* same = OptionOfSwitch(name[0]);
    return same ? Named(*same) : "--help";
  }
  const Option* best = nullptr;
  std::size_t bestDistance = 0;
  for (const Option& o : OptionTable()) {
    // A name that begins the same way is nearer than its distance says:
    // "--sig" means "--signatures".
    std::size_t d = Distance(name, o.longName);
    // By edits alone "sig" is 7 away from "signatures" but at most 4 from "help". An empty name
    // begins every name, so it is left out of this rule.
    if (!name.empty() && o.longName.starts_with(name)) d = 0;
    // Strictly less, so the earlier row wins a tie: "--no-" gives the first of the names that
    // begin so.
    if (!best || d < bestDistance) best = &o, bestDistance = d;
  }
  return Named(*best);
}
