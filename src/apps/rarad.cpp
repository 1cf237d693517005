// RARAD, the catalogue lister. The option help, the statistics and the messages are lines
// on standard output (plain into a pipe or a file, in colour on a terminal); the lists are
// not here yet: a list option or no option at all names the program and ends.
#include <string>
#include <vector>

#include "apps/usage.h"
#include "catalogue/forms/store_notices.h"
#include "config/config.h"
#include "lister/options.h"
#include "lister/reports.h"
#include "platform/console/console.h"
#include "platform/console/plainconsole.h"
#include "platform/core/runtime.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "shell/farewell.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: rarad [OPTION]\n"
    "The catalogue lister: reads the catalogue that zavi keeps.\n"
    "\n"
    "  /H          the options of the lister (/? with the patterns explained)\n"
    "  /INFO       the catalogue's statistics\n"
    "  --help      show this text and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Settings are read from DORVEX.CFG in the current directory or along PATH. See\n"
    "rarad(1).\n";

bool OpensList(lst::Action action) {
  switch (action) {
    case lst::Action::kAllPrograms:
    case lst::Action::kPrograms:
    case lst::Action::kAllDisks:
    case lst::Action::kDisks:
      return true;
    default:
      return false;
  }
}

int RunLister(const std::vector<std::string>& params) {
  const lst::CommandLine line = lst::ParseCommandLine(params);
  con::StartPlainConsole();
  con::WriteLn();  // the texts start below one empty line
  // The help needs no catalogue, so it is there before zavi has written a configuration.
  if (line.action == lst::Action::kShortHelp || line.action == lst::Action::kFullHelp) {
    lst::ShowOptionHelp(line.action == lst::Action::kFullHelp);
    return 1;
  }
  if (!cfg::LoadConfig()) {
    lst::ShowMissingConfiguration();
    return 0;
  }
  cat::ShowStoreNotices();
  if (line.catalogueName) cfg::Config().IME_KATALOGA = *line.catalogueName;
  if (line.action == lst::Action::kStatistics) {
    lst::ShowStatistics();
    return 1;
  }
  if (params.empty() || OpensList(line.action)) {
    rt::WritePlainLine(shell::kRaradTitle);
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
