// RARAD, the catalogue lister. The option help, the statistics and the messages are lines
// on standard output (plain into a pipe or a file, in colour on a terminal); the start
// menu and the lists take the terminal, and without one the program ends with a message.
#include <string>
#include <vector>

#include "apps/usage.h"
#include "category_editor/editor.h"
#include "config/config.h"
#include "entry_forms/store_notices.h"
#include "help_viewer/help.h"
#include "lister/check_report.h"
#include "lister/disk_list.h"
#include "lister/menu.h"
#include "lister/options.h"
#include "lister/program_list.h"
#include "lister/reports.h"
#include "platform/console/console.h"
#include "platform/console/plainconsole.h"
#include "platform/console/terminal.h"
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
    "  --help      show this text and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Settings are read from DORVEX.CFG in the current directory or along PATH. See\n"
    "rarad(1).\n";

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
  };
}

// The menu (no parameters) or a list: what takes the terminal.
bool Interactive(const std::vector<std::string>& params, const lister::CommandLine& line) {
  switch (line.action) {
    case lister::Action::kAllPrograms:
    case lister::Action::kPrograms:
    case lister::Action::kAllDisks:
    case lister::Action::kDisks:
      return true;
    default:
      return params.empty();
  }
}

// The menu or the list that the command line names, on the terminal.
void RunInteractive(const std::vector<std::string>& params, const lister::CommandLine& line) {
  console::StartTerminal();  // without a terminal: one line and exit code 1
  const auto startMode = static_cast<uint16_t>(console::VideoMode());
  help_viewer::BindHelpFiles(config::Config().PATH_KATALOGA);
  shell::InstallBreakHook(startMode, shell::Program::kRarad);
  console::SetVideoMode(3);
  toolkit::HideCursor();
  if (params.empty()) {
    lister::ListerMenu(StartItems());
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

int RunLister(const std::vector<std::string>& params) {
  const lister::CommandLine line = lister::ParseCommandLine(params);
  // The texts start below one empty line; the menu and the lists take the terminal.
  const bool plain = !Interactive(params, line);
  auto startPlain = [] {
    console::StartPlainConsole();
    console::WriteLn();
  };
  if (plain) startPlain();
  // The help needs no catalogue, so it is there before zavi has written a configuration.
  if (line.action == lister::Action::kShortHelp || line.action == lister::Action::kFullHelp) {
    lister::ShowOptionHelp(line.action == lister::Action::kFullHelp);
    return 1;
  }
  if (!config::LoadConfig()) {
    if (!plain) startPlain();
    lister::ShowMissingConfiguration();
    return 0;
  }
  entry_forms::ShowStoreNotices();
  if (line.catalogueName) config::Config().IME_KATALOGA = *line.catalogueName;
  if (line.action == lister::Action::kStatistics) {
    lister::ShowStatistics();
    return 1;
  }
  if (line.action == lister::Action::kCheck) return lister::ShowCatalogueCheck(line.fix);
  if (!plain) {
    RunInteractive(params, line);
    return 0;
  }
  lister::ShowParameterError();
  lister::ShowListerClosing();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (apps::AnswerUsageOption(argc, argv, "rarad", shell::kRaradTitle, kUsage)) return 0;
  dos::InitDrives();
  std::vector<std::string> params;
  for (int i = 1; i < argc; ++i) params.push_back(dos::ArgumentAsDos(argv[i]));
  core::Exit(RunLister(params));
}
