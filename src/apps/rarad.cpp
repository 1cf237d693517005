// RARAD, the catalogue lister. Its menu and lists are not here yet: for now it reads the
// configuration as the lister will and names itself.
#include "config/config.h"
#include "platform/core/runtime.h"
#include "platform/dos/drives.h"
#include "shell/farewell.h"

int main() {
  dos::InitDrives();
  cfg::LoadConfig();
  rt::WritePlainLine(shell::kRaradTitle);
  return 0;
}
