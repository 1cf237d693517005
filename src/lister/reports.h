// What the lister writes to the console as lines instead of opening a list: the option
// help, the catalogue statistics, the parameter error, the missing-configuration message
// and the closing screen. Each writes through the console in its colours; the caller has
// ended the full-screen session (or never started one).
#pragma once

namespace lister {

void ShowOptionHelp(bool full);  // full: the pattern explanation after a key
void ShowStatistics();           // of the catalogue the configuration names
void ShowParameterError();
void ShowMissingConfiguration();
void ShowListerClosing();  // the title box, the hint and the 1000 Hz tone

}  // namespace lister
