// The file action: a file handed to the command its extension or function key has in
// DORVEX.EXT.
#include "hotkeys/hotkeys.h"
#include "hotkeys/table/ext_table.h"
#include "platform/swap/swap.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace ext {
namespace {

// Exit codes of the shell that mean the command never ran.
constexpr int kNotExecutable = 126, kNotFound = 127;

// F3..F8 and AF3..AF8; anything else is an extension, handed over with the base name.
bool IsKeyName(std::string_view name) {
  if (!name.empty() && (name[0] == 'A' || name[0] == 'a')) name.remove_prefix(1);
  return name.size() == 2 && (name[0] == 'F' || name[0] == 'f') && name[1] >= '3' && name[1] <= '8';
}

std::string FileName(const std::string& keyName, const std::string& name) {
  if (name.empty() || IsKeyName(keyName) || keyName.empty()) return name;
  return name + "." + keyName;
}

}  // namespace

void FileAction(const std::string& keyName, const std::string& name, const std::string& directory) {
  std::optional<std::string> command =
      FindCommand(ReadExtensionTable(ExtensionTablePath()), keyName);
  if (!command) {
    tk::ShowMessage("OPREZ!!! Nema naredbe za " + (keyName.empty() ? "datoteku" : keyName) + "!");
    return;
  }
  std::string fileName = FileName(keyName, name);
  std::string file = fileName.empty() ? std::string() : txt::WithBackslash(directory) + fileName;
  swp::ChildResult result = swp::RunCommandOnFile(*command, file);
  if (result.error != 0) {
    tk::ShowMessage("GRESKA!!! Naredba se ne moze pokrenuti (greska " +
                    std::to_string(result.error) + ")");
  } else if (result.exitCode == kNotExecutable || result.exitCode == kNotFound) {
    tk::ShowMessage("GRESKA!!! Naredba se nije pokrenula (izlazni kod " +
                    std::to_string(result.exitCode) + ")");
  }
}

}  // namespace ext
