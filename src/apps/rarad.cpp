// RARAD, the catalogue lister. The option help, the statistics and the messages are lines
// on standard output (plain into a pipe or a file, in colour on a terminal); the start
// menu and the lists take the terminal, and without one the program ends with a message.
#include <string>
#include <vector>

#include "apps/usage.h"
#include "catalogue/forms/store_notices.h"
#include "categories/editor.h"
#include "config/config.h"
#include "help/help.h"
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
    "  /LP         the list of every program (without options: the menu of the lists)\n"
    "  /LD         the list of every disk\n"
    "  --help      show this text and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Settings are read from DORVEX.CFG in the current directory or along PATH. See\n"
    "rarad(1).\n";

// The selections live for the whole run: the lists keep what the user changed in them.
lst::ProgramFilter& Programs() {
  static lst::ProgramFilter filter;
  return filter;
}

lst::DiskFilter& Disks() {
  static lst::DiskFilter filter;
  return filter;
}

// Space in the disk list: the programs on that disk, in a fresh selection.
void ProgramsOfDisk(int32_t diskIndex) {
  Programs() = lst::ProgramFilter{};
  Programs().onDisk = static_cast<uint16_t>(diskIndex);
  lst::ProgramList(lst::ProgramListMode::kSelection, Programs());
}

// The start menu's items; each opens its list and comes back to the menu.
std::vector<lst::StartItem> StartItems() {
  return {
      {"        RARAD PROGRAMA    ",
       [] { lst::ProgramList(lst::ProgramListMode::kBrowse, Programs()); }},
      {"        RARAD DISKOVA     ", [] { lst::DiskList(false, Disks(), ProgramsOfDisk); }},
  };
}

// The menu (no parameters) or a list: what takes the terminal.
bool Interactive(const std::vector<std::string>& params, const lst::CommandLine& line) {
  switch (line.action) {
    case lst::Action::kAllPrograms:
    case lst::Action::kPrograms:
    case lst::Action::kAllDisks:
    case lst::Action::kDisks:
      return true;
    default:
      return params.empty();
  }
}

// The menu or the list that the command line names, on the terminal.
void RunInteractive(const std::vector<std::string>& params, const lst::CommandLine& line) {
  con::StartTerminal();  // without a terminal: one line and exit code 1
  const auto startMode = static_cast<uint16_t>(con::VideoMode());
  hlp::BindHelpFiles(cfg::Config().PATH_KATALOGA);
  shell::InstallBreakHook(startMode, shell::Program::kRarad);
  con::SetVideoMode(3);
  tk::HideCursor();
  if (params.empty()) {
    lst::ListerMenu(StartItems());
  } else if (line.action == lst::Action::kAllDisks || line.action == lst::Action::kDisks) {
    Disks() = line.disks;
    lst::DiskList(line.action == lst::Action::kDisks, Disks(), ProgramsOfDisk);
  } else {
    Programs() = line.programs;
    if (line.chooseCategory) Programs().category = ctg::ChooseCategory(0);
    lst::ProgramList(lst::ProgramListMode::kSelection, Programs());
  }
  tk::ShowCursor();
  shell::RemoveBreakHook();
  con::EndFullScreen();
  con::Window(1, 1, con::kColumns, con::kRows);
  tk::SetNormalColours();
  con::ClrScr();
  lst::ShowListerClosing();
}

int RunLister(const std::vector<std::string>& params) {
  const lst::CommandLine line = lst::ParseCommandLine(params);
  // The texts start below one empty line; the menu and the lists take the terminal.
  const bool plain = !Interactive(params, line);
  auto startPlain = [] {
    con::StartPlainConsole();
    con::WriteLn();
  };
  if (plain) startPlain();
  // The help needs no catalogue, so it is there before zavi has written a configuration.
  if (line.action == lst::Action::kShortHelp || line.action == lst::Action::kFullHelp) {
    lst::ShowOptionHelp(line.action == lst::Action::kFullHelp);
    return 1;
  }
  if (!cfg::LoadConfig()) {
    if (!plain) startPlain();
    lst::ShowMissingConfiguration();
    return 0;
  }
  cat::ShowStoreNotices();
  if (line.catalogueName) cfg::Config().IME_KATALOGA = *line.catalogueName;
  if (line.action == lst::Action::kStatistics) {
    lst::ShowStatistics();
    return 1;
  }
  if (!plain) {
    RunInteractive(params, line);
    return 0;
  }
  lst::ShowParameterError();
  lst::ShowListerClosing();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (app::AnswerUsageOption(argc, argv, "rarad", shell::kRaradTitle, kUsage)) return 0;
  dos::InitDrives();
  std::vector<std::string> params;
  for (int i = 1; i < argc; ++i) params.push_back(dos::ArgumentAsDos(argv[i]));
  rt::Exit(RunLister(params));
}
