#include "lister/options.h"

#include <cctype>

#include "text/text.h"

namespace lst {
namespace {

struct OptionSpec {
  const char* text;
  int arguments;
};

constexpr OptionSpec kOptions[] = {
    {"/K", 1},   {"/INFO", 0}, {"/LP", 0}, {"/LPI", 1}, {"/LPF", 1}, {"/LPV", 0}, {"/LPO", 1},
    {"/LPD", 2}, {"/LPDA", 2}, {"/LD", 0}, {"/LDO", 1}, {"/LDF", 2}, {"/LDS", 2}};

const OptionSpec* OptionNamed(const std::string& param) {
  for (const OptionSpec& o : kOptions) {
    if (txt::CompareNoCase(param, o.text) == 0) return &o;
  }
  return nullptr;
}

bool LeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

std::optional<uint32_t> DateStamp(const std::string& text) {
  if (text.size() != 10) return std::nullopt;
  for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  }
  const int day = txt::TextNumber(text.substr(0, 2)), month = txt::TextNumber(text.substr(3, 2));
  const int year = txt::TextNumber(text.substr(6, 4));
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1980 || year > 2107 || month < 1 || month > 12 || day < 1) return std::nullopt;
  if (day > kDays[month - 1] + (month == 2 && LeapYear(year) ? 1 : 0)) return std::nullopt;
  return txt::DateTextToStamp(text);
}

CommandLine ParseCommandLine(const std::vector<std::string>& params) {
  CommandLine line;
  if (!params.empty() && (params[0] == "/H" || params[0] == "/h")) {
    line.action = Action::kShortHelp;
    return line;
  }
  if (!params.empty() && params[0] == "/?") {
    line.action = Action::kFullHelp;
    return line;
  }
  // Each option with its arguments; the first occurrence of an option counts.
  std::vector<std::pair<std::string, std::vector<std::string>>> found;
  for (size_t i = 0; i < params.size(); ++i) {
    const OptionSpec* option = OptionNamed(params[i]);
    if (option == nullptr) continue;  // a stray word is passed over
    std::vector<std::string> args;
    for (int a = 0; a < option->arguments; ++a) {
      args.push_back(i + 1 < params.size() ? params[++i] : std::string());
    }
    bool repeated = false;
    for (const auto& f : found) repeated = repeated || f.first == option->text;
    if (!repeated) found.emplace_back(option->text, std::move(args));
  }
  auto args = [&found](const char* name) -> const std::vector<std::string>* {
    for (const auto& f : found) {
      if (f.first == name) return &f.second;
    }
    return nullptr;
  };

  if (auto* k = args("/K")) line.catalogueName = txt::Cut((*k)[0], 8);
  if (args("/INFO")) {
    line.action = Action::kStatistics;
    return line;
  }
  if (args("/LP")) {
    line.action = Action::kAllPrograms;
    return line;
  }
  ProgramFilter& p = line.programs;
  bool programs = false;
  if (auto* a = args("/LPI")) p.namePattern = txt::Cut((*a)[0], 30), programs = true;
  if (auto* a = args("/LPF")) p.filePattern = txt::Cut((*a)[0], 12), programs = true;
  if (args("/LPV")) line.chooseCategory = programs = true;
  if (auto* a = args("/LPO")) p.descriptionPattern = txt::Cut((*a)[0], 40), programs = true;
  if (auto* a = args("/LPD")) {
    p.lengthFrom = txt::TextNumber((*a)[0]);
    p.lengthTo = txt::TextNumber((*a)[1]);
    programs = true;
  }
  if (auto* a = args("/LPDA")) {
    std::optional<uint32_t> from = DateStamp((*a)[0]), to = DateStamp((*a)[1]);
    if (!from || !to) return line;  // the parameter error
    p.stampFrom = *from;
    p.stampTo = EndOfDay(*to);
    programs = true;
  }
  if (programs) {
    line.action = Action::kPrograms;
    return line;
  }
  if (args("/LD")) {
    line.action = Action::kAllDisks;
    return line;
  }
  DiskFilter& d = line.disks;
  bool disks = false;
  if (auto* a = args("/LDO")) d.namePattern = txt::Cut((*a)[0], 30), disks = true;
  if (auto* a = args("/LDF")) {
    d.totalFrom = txt::TextNumber((*a)[0]);
    d.totalTo = txt::TextNumber((*a)[1]);
    disks = true;
  }
  if (auto* a = args("/LDS")) {
    d.freeFrom = txt::TextNumber((*a)[0]);
    d.freeTo = txt::TextNumber((*a)[1]);
    disks = true;
  }
  if (disks) line.action = Action::kDisks;
  return line;
}

}  // namespace lst
