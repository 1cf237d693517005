// The console as a plain stream on standard output, for what a program writes without
// opening its screen (the lister's option help and statistics). On a terminal the text
// comes in its PC colours, unless NO_COLOR is set; into a pipe or a file it comes as plain
// lines (no colour sequences, no carriage returns), and tones are left out.
#pragma once

#include "platform/console/console.h"

namespace console {

// Installs the stream console as the backend and ends the full-screen session, so that
// everything written goes out as it is written. Later calls do nothing.
void StartPlainConsole();

// True when standard output is a terminal.
bool OutputIsTerminal();

}  // namespace console
