// RARAD, the catalogue lister. The option help, the statistics and the messages are lines
// on standard output (plain into a pipe or a file, in colour on a terminal), its errors go
// to standard error. The start menu and the lists take the terminal; a list whose output
// is no terminal, or one asked for --format, is written out instead, as text or records.
#include <functional>
#include <string>
#include <vector>

#include "apps/usage.h"
#include "catalogue/session/session.h"
#include "category_editor/editor.h"
#include "config/config.h"
#include "entry_forms/store_notices.h"
#include "help_viewer/help.h"
#include "lister/check_report.h"
#include "lister/disk_list.h"
#include "lister/duplicates_screen.h"
#include "lister/found_files.h"
#include "lister/menu.h"
#include "lister/options.h"
#include "lister/program_list.h"
#include "lister/reports.h"
#include "lister/written_lists.h"
#include "platform/console/console.h"
#include "platform/console/plainconsole.h"
#include "platform/console/terminal.h"
#include "platform/core/cp437.h"
#include "platform/core/runtime.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "screen/toolkit/toolkit.h"
#include "shell/farewell.h"
#include "shell/hooks.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: rarad [OPTION]\n"
    "The catalogue lister: reads the catalogue that zavi keeps.\n"
    "\n"
    "  /H          the options of the lister (/? with the patterns explained)\n"
    "  /INFO       the catalogue's statistics\n"
    "  /CHECK      the catalogue checked, each fault a line; exit 1 when there is one\n"
    "  /CHECK /FIX the faults repaired in one change, each repair a line\n"
    "  /LP         the list of every program (without options: the menu of the lists)\n"
    "  /LD         the list of every disk\n"
    "  --format tsv|csv|json  with a list option: its records, for other programs\n"
    "  --duplicates           what is stored on more than one disk\n"
    "  --export FILE          the whole catalogue into FILE as JSON\n"
    "  --find PATTERN         the files on the catalogued disks: a wildcard (* ?) matches\n"
    "                         the name, else every word must be in the path or description\n"
    "  --help      show this text and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Into a pipe or a file a list is written as its printed pages. Settings are read\n"
    "from DORVEX.CFG in the current directory or along PATH. See rarad(1).\n";

// The selections live for the whole run: the lists keep what the user changed in them.
lister::ProgramFilter& Programs() {
  static lister::ProgramFilter filter;
  return filter;
}

lister::DiskFilter& Disks() {
  static lister::DiskFilter filter;
  return filter;
}

// Space in the disk list: the programs on that disk, in a fresh selection.
void ProgramsOfDisk(int32_t diskIndex) {
  Programs() = lister::ProgramFilter{};
  Programs().onDisk = static_cast<uint16_t>(diskIndex);
  lister::ProgramList(lister::ProgramListMode::kSelection, Programs());
}

// The start menu's items; each opens its list and comes back to the menu.
std::vector<lister::StartItem> StartItems() {
  return {
      {"        RARAD PROGRAMA    ",
       [] { lister::ProgramList(lister::ProgramListMode::kBrowse, Programs()); }},
      {"        RARAD DISKOVA     ", [] { lister::DiskList(false, Disks(), ProgramsOfDisk); }},
      {"        PROVJERA KATALOGA ", lister::CatalogueCheckScreen},
      {"        TRAZENJE DATOTEKA ", lister::FileSearch},
  };
}

// Exit statuses beyond the lister's own (0, and 1 after the help and the statistics).
constexpr int kExitWrongParameter = 2;
constexpr int kExitNotWritten = 3;  // no settings, or the output could not be written

// A list, the duplicates or the export written out instead of shown: into a pipe or a
// file, or as records (--format).
bool Written(const lister::CommandLine& line) {
  switch (line.action) {
    case lister::Action::kExport:
    case lister::Action::kFind:
      return true;
    case lister::Action::kAllPrograms:
    case lister::Action::kPrograms:
    case lister::Action::kAllDisks:
    case lister::Action::kDisks:
    case lister::Action::kDuplicates:
      return line.format.has_value() || !console::OutputIsTerminal();
    default:
      return false;
  }
}

// Standard output holds the list alone: the store's notices go to the error stream.
void NoticesAsErrorLines() {
  entry_forms::StoreNoticesAsLines(
      [](const std::string& line) { core::WriteErrorLine(core::Cp437ToUtf8(line)); }, true);
}

int WriteOut(const lister::CommandLine& line) {
  NoticesAsErrorLines();
  if (line.action == lister::Action::kExport) {
    const int error = dos::WriteArgumentFile(line.exportFile, lister::WrittenExport());
    if (error == 0) return 0;
    core::WriteErrorLine("GRESKA!!! Katalog nije upisan u " + line.exportFile + " (greska " +
                         std::to_string(error) + ").");
    return kExitNotWritten;
  }
  if (line.action == lister::Action::kFind) {
    const lister::FoundFiles found = lister::WrittenFind(line.findPattern, line.format);
    if (!found.warning.empty()) core::WriteErrorLine(found.warning);
    if (core::WriteOutput(found.text)) return found.exitCode;
  } else if (core::WriteOutput(lister::WrittenList(line))) {
    return 0;
  }
  core::WriteErrorLine("GRESKA!!! Ispis nije uspio.");
  return kExitNotWritten;
}

// The menu or the screen that the command line names, on the terminal.
void RunInteractive(const std::vector<std::string>& params, const lister::CommandLine& line) {
  console::StartTerminal();  // without a terminal: one line and exit code 1
  const auto startMode = static_cast<uint16_t>(console::VideoMode());
  help_viewer::BindHelpFiles(config::Config().PATH_KATALOGA);
  shell::InstallBreakHook(startMode, shell::Program::kRarad);
  console::SetVideoMode(3);
  toolkit::HideCursor();
  if (params.empty()) {
    lister::ListerMenu(StartItems(), {{keys::Alt('D'), lister::DuplicatesScreen}});
  } else if (line.action == lister::Action::kDuplicates) {
    lister::DuplicatesScreen();
  } else if (line.action == lister::Action::kAllDisks || line.action == lister::Action::kDisks) {
    Disks() = line.disks;
    lister::DiskList(line.action == lister::Action::kDisks, Disks(), ProgramsOfDisk);
  } else {
    Programs() = line.programs;
    if (line.chooseCategory) Programs().category = category_editor::ChooseCategory(0);
    lister::ProgramList(lister::ProgramListMode::kSelection, Programs());
  }
  toolkit::ShowCursor();
  shell::RemoveBreakHook();
  console::EndFullScreen();
  toolkit::ClearFullScreen();
  lister::ShowListerClosing();
}

// The texts start below one empty line; the menu and the lists take the terminal.
void StartPlain() {
  console::StartPlainConsole();
  console::WriteLn();
}

int RunLister(const std::vector<std::string>& params) {
  const lister::CommandLine line = lister::ParseCommandLine(params);
  // The help needs no catalogue, so it is there before zavi has written a configuration.
  if (line.action == lister::Action::kShortHelp || line.action == lister::Action::kFullHelp) {
    StartPlain();
    lister::ShowOptionHelp(line.action == lister::Action::kFullHelp);
    return 1;
  }
  // A wrong parameter is one with or without settings: a script learns of it either way.
  if (!params.empty() && line.action == lister::Action::kParameterError) {
    StartPlain();
    lister::ShowParameterError();
    lister::ShowListerClosing();
    return kExitWrongParameter;
  }
  const bool written = Written(line);
  if (!config::LoadConfig()) {
    if (written) {
      core::WriteErrorLine(lister::kMissingConfigurationText);
      return kExitNotWritten;
    }
    StartPlain();
    lister::ShowMissingConfiguration();
    return 0;
  }
  if (line.catalogueName) config::Config().IME_KATALOGA = *line.catalogueName;
  if (written) return WriteOut(line);
  entry_forms::ShowStoreNotices();
  if (line.action == lister::Action::kStatistics) {
    StartPlain();
    lister::ShowStatistics();
    return 1;
  }
  if (line.action == lister::Action::kCheck) {
    StartPlain();
    return lister::ShowCatalogueCheck(line.fix);
  }
  RunInteractive(params, line);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (apps::AnswerUsageOption(argc, argv, "rarad", shell::kRaradTitle, kUsage)) return 0;
  dos::InitDrives();
  // Options, names and patterns, never paths: "/check" or "json" stays what was typed even
  // where a file of that name exists. The export's file is the host's, as the user wrote it.
  core::Exit(RunLister(std::vector<std::string>(argv + 1, argv + argc)));
}
