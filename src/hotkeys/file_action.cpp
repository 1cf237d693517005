// The file action: a file handed to the command its extension or function key has in
// DORVEX.EXT.
#include "hotkey_table/ext_table.h"
#include "hotkeys/hotkeys.h"
#include "platform/console/console.h"
#include "platform/swap/swap.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace hotkeys {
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

void HoldChildScreen() {
  toolkit::SetNormalColours();
  console::WriteLn();
  console::Write(" Pretisni bilo koju tipku za povratak u SHELL... ");
  toolkit::HideCursor();
  console::ReadKey();
  console::WriteLn();  // what this screen shows later (the farewell) starts on a line of its own
}

void FileAction(const std::string& keyName, const std::string& name, const std::string& directory) {
  std::optional<std::string> command = hotkey_table::FindCommand(
      hotkey_table::ReadExtensionTable(hotkey_table::ExtensionTablePath()), keyName);
  if (!command) {
    toolkit::ShowMessage("OPREZ!!! Nema naredbe za " + (keyName.empty() ? "datoteku" : keyName) +
                         "!");
    return;
  }
  std::string fileName = FileName(keyName, name);
  std::string file = fileName.empty() ? std::string() : text::WithBackslash(directory) + fileName;
  OutsideCopy copy;
  if (!file.empty() && !swap::ChildCanReach(file)) {
    if (!CopyOut(file, copy)) return;
    file = copy.file.copy;
  }
  // A viewer that cleared its own screen, or a command that failed silently, leaves
  // nothing to read.
  swap::ChildResult result =
      swap::RunCommandOnFile(*command, file, [](const swap::ChildResult& ran) {
        if (ran.error == 0 && ran.exitCode != 0 && console::ChildScreenWritten()) HoldChildScreen();
      });
  FinishCopy(copy);
  if (result.error != 0) {
    toolkit::ShowMessage("GRESKA!!! Naredba se ne moze pokrenuti (greska " +
                         std::to_string(result.error) + ")");
  } else if (result.exitCode == kNotExecutable || result.exitCode == kNotFound) {
    toolkit::ShowMessage("GRESKA!!! Naredba se nije pokrenula (izlazni kod " +
                         std::to_string(result.exitCode) + ")");
  }
}

}  // namespace hotkeys
