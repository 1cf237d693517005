// RARAD, the catalogue lister. Its menu and lists are not here yet: for now it reads the
// configuration as the lister will and names itself.
#include "apps/usage.h"
#include "catalogue/forms/store_notices.h"
#include "config/config.h"
#include "platform/core/runtime.h"
#include "platform/dos/drives.h"
#include "shell/farewell.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: rarad [OPTION]\n"
    "The catalogue lister: reads the catalogue that zavi keeps.\n"
    "\n"
    "  --help      show this text and exit\n"
    "  --version   show the version and exit\n"
    "\n"
    "Settings are read from DORVEX.CFG in the current directory or along PATH. See\n"
    "rarad(1).\n";

}  // namespace

int main(int argc, char** argv) {
  if (app::AnswerUsageOption(argc, argv, "rarad", shell::kRaradTitle, kUsage)) return 0;
  dos::InitDrives();
  cfg::LoadConfig();
  cat::ShowStoreNotices();
  rt::WritePlainLine(shell::kRaradTitle);
  return 0;
}
