// What the lister writes as lines instead of opening a list: the option help, the
// catalogue statistics, the missing-configuration message and the closing screen, each
// through the console in its colours (the caller has ended the full-screen session, or
// never started one); and the parameter error, on the error stream.
#pragma once

namespace lister {

inline constexpr const char* kMissingConfigurationText =
    "Startaj ZAVI.EXE za setiranje parametara...";

void ShowOptionHelp(bool full);  // full: the pattern explanation after a key
void ShowStatistics();           // of the catalogue the configuration names
void ShowParameterError();
void ShowMissingConfiguration();
void ShowListerClosing();  // the title box, the hint and the 1000 Hz tone

}  // namespace lister
