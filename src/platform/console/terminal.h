// The Linux terminal as the PC's screen and keyboard. The 80x25 cells show at the top left
// of a larger terminal; a smaller one shows a one-line notice until it is made larger.
// Keys come through the key decoder, Ctrl+C as the Ctrl-Break. Every way out of the
// program (core::Exit, core::RuntimeError, a return from main, an uncaught exception,
// SIGTERM, SIGHUP, a crash) gives the terminal back as it was found.
#pragma once

#include "platform/console/console.h"

namespace console {

// Starts the full-screen session on the process's terminal (stdin and stdout), installs
// it as the console's backend for the rest of the run and returns it; later calls return
// the same one. Without a terminal the program ends with a message and exit code 1.
Backend& StartTerminal();

}  // namespace console
