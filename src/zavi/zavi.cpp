/*
 * Runs the program from terminal start to exit code, with the browser passed in as a function. The
 * start video mode is read before mode 3 is set, so that the break hook can bring it back.
 * Settings are loaded or filled in before the help files are bound, because their path comes from
 * them. On the way out the hooks come down before the closing screen.
 */
#include "zavi/zavi.h"

#include "catalogue/categories/categories.h"
#include "config/config.h"
#include "help/help.h"
#include "platform/console/console.h"
#include "platform/console/terminal.h"
#include "platform/core/runtime.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "screen/toolkit/toolkit.h"
#include "settings/settings.h"
#include "shell/farewell.h"
#include "shell/hooks.h"

namespace shell {

std::string& StartDirectory() {
  static std::string directory;
  return directory;
}

int RestoreStartDirectory() {
  // Nothing has been recorded yet, so there is nowhere to return to and no error.
  if (StartDirectory().empty()) return dos::kOk;
  return dos::ChangeDir(StartDirectory());
}

int ZaviMain(std::string_view firstParam, const BrowserRun& browser) {
  const auto startMode = static_cast<uint16_t>(con::VideoMode());
  ctg::CurrentCategory() = 0;
  InstallBreakHook(startMode, Program::kZavi);

  StartDirectory() = dos::CurrentDir();
  // Whatever ends the program from here on (a run-time error stop included) leaves the
  // start directory current.
  const int directoryHook = rt::AddExitHook([] { RestoreStartDirectory(); });

  con::SetVideoMode(3);
  tk::HideCursor();
  // Without a configuration file the first-run set-up fills the settings in.
  if (!cfg::LoadConfig()) cfg::FirstRunSetup();
  hlp::BindHelpFiles(cfg::Config().PATH_KATALOGA);

  InstallTimerHook();
  browser(firstParam);
  RemoveTimerHook();
  RemoveBreakHook();

  // Removed first, so that an error from the direct call below is not followed by a second attempt
  // in the exit hook.
  rt::RemoveExitHook(directoryHook);
  if (int error = RestoreStartDirectory()) rt::RuntimeError(error);
  ShowClosingScreen();
  return 0;
}

void RunZavi(int argc, char** argv, const BrowserRun& browser) {
  con::StartTerminal();
  dos::InitDrives();
  rt::Exit(ZaviMain(argc > 1 ? dos::ArgumentAsDos(argv[1]) : "", browser));
}

}  // namespace shell
