#include "main_course/main_course.h"

#include "catalogue/category_tree/category_tree.h"
#include "config/config.h"
#include "config_screen/config_screen.h"
#include "help_viewer/help.h"
#include "platform/console/console.h"
#include "platform/console/terminal.h"
#include "platform/core/runtime.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "screen/toolkit/toolkit.h"
#include "shell/farewell.h"
#include "shell/hooks.h"

namespace main_course {

std::string& StartDirectory() {
  static std::string directory;
  return directory;
}

int RestoreStartDirectory() {
  if (StartDirectory().empty()) return dos::kOk;
  return dos::ChangeDir(StartDirectory());
}

int ZaviMain(std::string_view firstParam, const BrowserRun& browser) {
  const auto startMode = static_cast<uint16_t>(console::VideoMode());
  category_tree::CurrentCategory() = 0;
  shell::InstallBreakHook(startMode, shell::Program::kZavi);

  StartDirectory() = dos::CurrentDir();
  // Whatever ends the program from here on (a run-time error stop included) leaves the
  // start directory current.
  const int directoryHook = core::AddExitHook([] { RestoreStartDirectory(); });

  console::SetVideoMode(3);
  toolkit::HideCursor();
  // Without a configuration file the first-run set-up fills the settings in.
  if (!config::LoadConfig()) config_screen::FirstRunSetup();
  help_viewer::BindHelpFiles(config::Config().PATH_KATALOGA);

  shell::InstallTimerHook();
  browser(firstParam);
  shell::RemoveTimerHook();
  shell::RemoveBreakHook();

  core::RemoveExitHook(directoryHook);
  // Gone meanwhile (its medium taken out): the program still ends in order.
  toolkit::ShowFault({RestoreStartDirectory(), StartDirectory()});
  shell::ShowClosingScreen();
  return 0;
}

void RunZavi(int argc, char** argv, const BrowserRun& browser) {
  console::StartTerminal();
  dos::InitDrives();
  core::Exit(ZaviMain(argc > 1 ? dos::ArgumentAsDos(argv[1]) : "", browser));
}

}  // namespace main_course
