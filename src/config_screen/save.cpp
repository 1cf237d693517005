// Saving the settings, and the first start of ZAVI that makes the first DORVEX.CFG.
#include "config_screen/config_screen.h"
#include "help_viewer/help.h"
#include "platform/dos/dos.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace config_screen {

namespace {

bool SameFile(std::string_view a, std::string_view b) {
  return text::UpperText(a) == text::UpperText(b) || dos::SameEntry(a, b);
}

}  // namespace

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
  // The copy the next start finds from any directory; the catalogue's own file may lie
  // where a start does not look.
  std::string copy = config::UserConfigCopy();
  if (!copy.empty() && !SameFile(path, copy) &&
      config::WriteConfigFile(copy, config::Config()) != dos::kOk) {
    toolkit::ShowMessage("OPREZ!!! Postavke nisu snimljene u " + copy);
  }
  // The file read at start is found first again at the next start.
  if (!loadedFrom.empty() && !SameFile(loadedFrom, path) && !SameFile(loadedFrom, copy)) {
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
