// The lister's command line: which action the parameters name and the selection the
// list then holds. Parameters are read left to right; each option takes its own
// arguments, so an argument is never read as an option. Besides the DOS options, for
// scripts: --format tsv|csv|json (a list as records), --export FILE (the whole catalogue
// as JSON), --duplicates (what is stored on more than one disk) and --find PATTERN (the
// files of the catalogued disks).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "lister/filters.h"
#include "lister/record_format.h"

namespace lister {

enum class Action {
  kShortHelp,      // /H as the first parameter
  kFullHelp,       // /? as the first parameter
  kStatistics,     // /INFO
  kCheck,          // /CHECK, with /FIX the repair too
  kAllPrograms,    // /LP
  kPrograms,       // the program options
  kAllDisks,       // /LD
  kDisks,          // the disk options
  kDuplicates,     // --duplicates
  kExport,         // --export FILE
  kFind,           // --find PATTERN
  kParameterError  // nothing recognised, a wrong date or format, an unknown -- option, or
                   // --export, --duplicates or --find with another action
};

struct CommandLine {
  Action action = Action::kParameterError;
  std::optional<std::string> catalogueName;  // /K, cut to 8 characters
  bool chooseCategory = false;               // /LPV: the category comes from the tree
  bool fix = false;                          // /FIX with /CHECK
  ProgramFilter programs;
  DiskFilter disks;
  std::optional<RecordFormat> format;  // --format: only with a list or --duplicates
  std::string exportFile;              // --export: as the command line gave it
  std::string findPattern;             // --find: as the command line gave it, not blank
};

// Program options win over disk options, /INFO over both and /CHECK over all; /LP and /LD
// ignore the other options of their kind. /FIX counts only with /CHECK. --export,
// --duplicates and --find stand alone (with /K; --find with --format too).
CommandLine ParseCommandLine(const std::vector<std::string>& params);

// "dd.mm.gggg" of a real day from 1980 to 2107 as a packed DOS stamp at 00:00:00.
std::optional<uint32_t> DateStamp(const std::string& text);
// The last stamp of that day (23:59:58).
inline uint32_t EndOfDay(uint32_t dayStamp) {
  return dayStamp | (23u << 11 | 59u << 5 | 29u);
}

}  // namespace lister
