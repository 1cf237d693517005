// The Linux terminal as the PC's screen and keyboard. The 80x25 cells show at the top left
// of a larger terminal; a smaller one shows a one-line notice until it is made larger.
// Keys come through the key decoder, with the terminal's own from its terminfo entry,
// Ctrl+C as the Ctrl-Break; Ctrl+Z stops the program. Every way out of the program
// (core::Exit, core::RuntimeError, a return from main, an uncaught exception, SIGTERM,
// SIGHUP, SIGPIPE, a crash) and every stop give the terminal back as it was found. With
// NO_COLOR the cells show in bold and reverse video only; without a UTF-8 locale the
// frames in the terminal's line drawing.
#pragma once

#include "platform/console/console.h"

namespace console {

// Starts the full-screen session on the process's terminal (stdin and stdout), installs
// it as the console's backend for the rest of the run and returns it; later calls return
// the same one. Without a terminal the program ends with a message and exit code 1.
Backend& StartTerminal();

}  // namespace console
