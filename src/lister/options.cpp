/*
 * Turns the parameters into a CommandLine in two passes. FindOptions first matches them against
 * the kOptions table and gathers each option with its own arguments; ParseCommandLine then picks
 * the action by a fixed order of tests and copies the arguments into the filters. The action
 * starts as kParameterError, so an early return reports an error without setting it. DateStamp
 * checks the dates of /LPDA before they become packed stamps.
 */
#include "lister/options.h"

#include <cctype>

#include "text/text.h"

namespace lister {
namespace {

constexpr const char kExportOption[] = "--EXPORT";
constexpr const char kFindOption[] = "--FIND";

// arguments is how many of the following parameters belong to the option; the code that takes them
// indexes that many unchecked, so a lower count here needs a change there.
struct KnownOption {
  const char* text;
  int arguments;
};

constexpr KnownOption kOptions[] = {
    {"/K", 1},           {"/INFO", 0},  {"/LP", 0},  {"/LPI", 1},     {"/LPF", 1},
    {"/LPV", 0},         {"/LPO", 1},   {"/LPD", 2}, {"/LPDA", 2},    {"/LD", 0},
    {"/LDO", 1},         {"/LDF", 2},   {"/LDS", 2}, {"--FORMAT", 1}, {kExportOption, 1},
    {"--DUPLICATES", 0}, {"/CHECK", 0}, {"/FIX", 0}, {kFindOption, 1}};

// Matches in any case; the table's own spelling is what FindOptions stores, so "--find" is kept as
// "--FIND".
const KnownOption* OptionNamed(const std::string& param) {
  for (const KnownOption& o : kOptions) {
    if (text::CompareNoCase(param, o.text) == 0) return &o;
  }
  return nullptr;
}

bool LeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Each option given with its arguments; the first occurrence of an option counts.
using FoundOptions = std::vector<std::pair<std::string, std::vector<std::string>>>;

bool IsScriptOption(std::string_view param) {
  return param.starts_with("--");
}

// nullopt when a parameter beginning "--" is none of the options: a script's misspelt
// option is an error, not a stray word.
std::optional<FoundOptions> FindOptions(const std::vector<std::string>& params) {
  FoundOptions found;
  for (size_t i = 0; i < params.size(); ++i) {
    const KnownOption* option = OptionNamed(params[i]);
    if (option == nullptr && IsScriptOption(params[i])) return std::nullopt;
    if (option == nullptr) continue;  // a stray word is passed over
    std::vector<std::string> args;
    // The arguments are taken without a look at what they are: "/LPI /LD" gives /LPI the pattern
    // "/LD" and no /LD option. One missing at the end of the line is filled with an empty string,
    // so args has option->arguments entries.
    for (int a = 0; a < option->arguments; ++a) {
      args.push_back(i + 1 < params.size() ? params[++i] : std::string());
    }
    bool repeated = false;
    for (const auto& f : found) repeated = repeated || f.first == option->text;
    if (!repeated) found.emplace_back(option->text, std::move(args));
  }
  return found;
}

// Needs the name in the table's spelling; nullptr means the option was not given. The pointer
// leads into found and lives no longer.
const std::vector<std::string>* Arguments(const FoundOptions& found, std::string_view name) {
  for (const auto& f : found) {
    if (f.first == name) return &f.second;
  }
  return nullptr;
}

// A pattern option: the field takes the argument cut to its capacity.
bool TakePattern(const FoundOptions& found, std::string_view name, size_t capacity,
                 std::string& field) {
  const auto* a = Arguments(found, name);
  if (a != nullptr) field = text::Cut((*a)[0], capacity);
  return a != nullptr;
}

// A range option: from and to take the numbers of its two arguments.
bool TakeRange(const FoundOptions& found, std::string_view name, int32_t& from, int32_t& to) {
  const auto* a = Arguments(found, name);
  if (a == nullptr) return false;
  from = text::TextNumber((*a)[0]);
  to = text::TextNumber((*a)[1]);
  return true;
}

// Whether a program option was given; nullopt for a wrong date.
std::optional<bool> FillPrograms(const FoundOptions& found, CommandLine& line) {
  ProgramFilter& p = line.programs;
  // The |= keeps each Take call running, where || would stop at the first option given and leave
  // the later fields unfilled.
  bool any = TakePattern(found, "/LPI", 30, p.namePattern);
  any |= TakePattern(found, "/LPF", 12, p.filePattern);
  line.chooseCategory = Arguments(found, "/LPV") != nullptr;
  any |= line.chooseCategory;
  any |= TakePattern(found, "/LPO", 40, p.descriptionPattern);
  any |= TakeRange(found, "/LPD", p.lengthFrom, p.lengthTo);
  if (const auto* a = Arguments(found, "/LPDA")) {
    std::optional<uint32_t> from = DateStamp((*a)[0]), to = DateStamp((*a)[1]);
    if (!from || !to) return std::nullopt;
    p.stampFrom = *from;
    // The upper bound moves to the end of its day, so the same date given twice spans 00:00:00 to
    // 23:59:58.
    p.stampTo = EndOfDay(*to);
    any = true;
  }
  return any;
}

std::optional<RecordFormat> FormatNamed(const std::string& name) {
  if (text::CompareNoCase(name, "tsv") == 0) return RecordFormat::kTsv;
  if (text::CompareNoCase(name, "csv") == 0) return RecordFormat::kCsv;
  if (text::CompareNoCase(name, "json") == 0) return RecordFormat::kJson;
  return std::nullopt;
}

bool AnyListerOption(const FoundOptions& found) {
  for (const auto& f : found) {
    if (f.first != "/K" && !IsScriptOption(f.first)) return true;
  }
  return false;
}

bool FillDisks(const FoundOptions& found, DiskFilter& d) {
  bool any = TakePattern(found, "/LDO", 30, d.namePattern);
  any |= TakeRange(found, "/LDF", d.totalFrom, d.totalTo);
  any |= TakeRange(found, "/LDS", d.freeFrom, d.freeTo);
  return any;
}

}  // namespace

std::optional<uint32_t> DateStamp(const std::string& text) {
  if (text.size() != 10) return std::nullopt;
  // Only the digit places, so that the TextNumber calls below get pure digits; the cast keeps a
  // byte above 0x7F from reaching isdigit as a negative value.
  for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  }
  const int day = text::TextNumber(text.substr(0, 2)), month = text::TextNumber(text.substr(3, 2));
  const int year = text::TextNumber(text.substr(6, 4));
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A packed DOS date keeps the year in seven bits from 1980, hence 2107 as the last. The month is
  // checked here before it indexes kDays.
  if (year < 1980 || year > 2107 || month < 1 || month > 12 || day < 1) return std::nullopt;
  if (day > kDays[month - 1] + (month == 2 && LeapYear(year) ? 1 : 0)) return std::nullopt;
  return text::DateTextToStamp(text);
}

CommandLine ParseCommandLine(const std::vector<std::string>& params) {
  CommandLine line;
  // Only the first parameter asks for help; further on, /H is a stray word or some option's
  // argument.
  if (!params.empty() && (params[0] == "/H" || params[0] == "/h")) {
    line.action = Action::kShortHelp;
    return line;
  }
  if (!params.empty() && params[0] == "/?") {
    line.action = Action::kFullHelp;
    return line;
  }
  const std::optional<FoundOptions> options = FindOptions(params);
  if (!options) return line;
  const FoundOptions& found = *options;
  if (auto* k = Arguments(found, "/K")) line.catalogueName = text::Cut((*k)[0], 8);
  const auto* exported = Arguments(found, kExportOption);
  const bool duplicates = Arguments(found, "--DUPLICATES") != nullptr;
  const auto* find = Arguments(found, kFindOption);
  if (exported || duplicates || find) {
    const bool blank = find && (*find)[0].find_first_not_of(" \t") == std::string::npos;
    if (AnyListerOption(found) || (!!exported + duplicates + !!find) > 1 ||
        (exported && (*exported)[0].empty()) || blank) {
      return line;
    }
    line.action = exported ? Action::kExport : duplicates ? Action::kDuplicates : Action::kFind;
    if (exported) line.exportFile = (*exported)[0];
    if (find) line.findPattern = (*find)[0];
  } else if (Arguments(found, "/CHECK")) {
    line.action = Action::kCheck;
    line.fix = Arguments(found, "/FIX") != nullptr;
  } else if (Arguments(found, "/INFO")) {
    line.action = Action::kStatistics;
  } else if (Arguments(found, "/LP")) {
    // Three outcomes: nullopt is a wrong date, true a program option, and false falls through to
    // the disk options. As it is reached only without /INFO or /LP, those leave the program filter
    // untouched.
    line.action = Action::kAllPrograms;
  } else if (std::optional<bool> programs = FillPrograms(found, line); !programs) {
    return line;  // a wrong date
  } else if (*programs) {
    line.action = Action::kPrograms;
  } else if (Arguments(found, "/LD")) {
    line.action = Action::kAllDisks;
  } else if (FillDisks(found, line.disks)) {
    line.action = Action::kDisks;
  }
  // Comes last, as it judges the action already chosen: statistics, an export or an error cannot
  // take a format.
  if (const auto* f = Arguments(found, "--FORMAT")) {
    line.format = FormatNamed((*f)[0]);
    const bool listed = line.action != Action::kStatistics && line.action != Action::kExport &&
                        line.action != Action::kParameterError;
    if (!line.format || !listed) line.action = Action::kParameterError;
  }
  return line;
}

}  // namespace lister
