// The extension table's screens: its editor (F9 in the browser) and the file action that
// hands a file to the command of its extension or function key.
#pragma once

#include <string>

namespace hotkeys {

// Loads DORVEX.EXT, edits it full screen until Esc, and saves it when the user agrees.
void EditExtensionTable();

// Runs the command the table holds for keyName (F3..F8, AF3..AF8, or an extension) on the
// file name in directory (DOS paths; an empty name runs it with an empty argument). No
// entry, or a command that does not start, gives a message.
void FileAction(const std::string& keyName, const std::string& name, const std::string& directory);

}  // namespace hotkeys
