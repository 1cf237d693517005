// The help viewer: F1 on any screen shows its topic from KATALOG.NDX and KATALOG.HLW.
#pragma once

#include <string_view>

namespace hlp {

// Remembers the directory that holds the help files (the catalogue directory).
void BindHelpFiles(std::string_view directory);

// Shows a topic full screen with its links until Esc; the caller redraws afterwards.
void ShowHelp(int topic);

}  // namespace hlp
