// The help viewer: F1 on any screen shows its topic from KATALOG.NDX and KATALOG.HLW.
#pragma once

#include <string_view>

#include "help_viewer/topics.h"

namespace help_viewer {

// Remembers the directory that holds the help files (the catalogue directory); while it
// has no KATALOG.NDX, the help files installed with the program are used (beside it in a
// build tree, in the data directory of an installed one).
void BindHelpFiles(std::string_view directory);

// Shows a topic full screen with its links until Esc; the caller redraws afterwards.
// Binds the files again from PATH_KATALOGA first, so that a changed setting counts at once.
// Files that cannot be opened give a message; a topic missing from the index shows nothing.
// topic: one of topics.h, or a link's target.
void ShowHelp(int topic);

}  // namespace help_viewer
