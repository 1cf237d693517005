// Saving the settings, and the first start of ZAVI that makes the first DORVEX.CFG.
#include "config_screen/config_screen.h"
#include "help_viewer/help.h"
#include "platform/dos/dos.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace config_screen {

void SaveConfig(std::string_view loadedFrom) {
  std::string path =
      text::WithBackslash(config::Config().PATH_KATALOGA) + std::string(config::kConfigFileName);
  if (int rc = config::WriteConfigFile(path, config::Config())) {
    // Only a directory that is not there is a wrong path; else the reason, by the file.
    if (rc == dos::kPathNotFound || rc == dos::kFileNotFound) {
      toolkit::ShowMessage("GRESKA!!! Unesen je nepostojeci path kataloga!!!");
    } else {
      toolkit::ShowFault({rc, path});
    }
    return;
  }
  // The file read at start is found first again at the next start.
  if (!loadedFrom.empty() && text::UpperText(loadedFrom) != text::UpperText(path)) {
    toolkit::ShowMessage("OPREZ!!! Snimljeno u " + path + ", a vrijedi " + std::string(loadedFrom));
  }
}

bool FirstRunSetup() {
  toolkit::HideCursor();
  config::ApplyFirstRunDefaults(config::Config());
  ConfigurationScreen("");
  help_viewer::ShowHelp(help_viewer::kFirstRunTopic);
  return true;
}

}  // namespace config_screen
