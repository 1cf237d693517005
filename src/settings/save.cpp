// Saving the settings, and the first start of ZAVI that makes the first DORVEX.CFG.
#include "help/help.h"
#include "platform/dos/dos.h"
#include "screen/toolkit/toolkit.h"
#include "settings/settings.h"
#include "text/text.h"

namespace cfg {

void SaveConfig(std::string_view loadedFrom) {
  std::string path = txt::WithBackslash(Config().PATH_KATALOGA) + std::string(kConfigFileName);
  if (WriteConfigFile(path, Config()) != dos::kOk) {
    tk::ShowMessage("GRESKA!!! Unesen je nepostojeci path kataloga!!!");
    return;
  }
  // The file read at start is found first again at the next start.
  if (!loadedFrom.empty() && txt::UpperText(loadedFrom) != txt::UpperText(path)) {
    tk::ShowMessage("OPREZ!!! Snimljeno u " + path + ", a vrijedi " + std::string(loadedFrom));
  }
}

bool FirstRunSetup() {
  tk::HideCursor();
  ApplyFirstRunDefaults(Config());
  ConfigurationScreen("");
  hlp::ShowHelp(1);
  return true;
}

}  // namespace cfg
