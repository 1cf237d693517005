// The extension table's screens: its editor (F9 in the browser) and the file action that
// hands a file to the command of its extension or function key.
#pragma once

#include <string>

namespace ext {

// Loads DORVEX.EXT, edits it full screen until Esc, and saves it when the user agrees.
void EditExtensionTable();

}  // namespace ext
