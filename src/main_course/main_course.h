// The main course of ZAVI: start-up, the browser for the whole run, and the orderly way
// out with the closing screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace main_course {

// The current directory (with drive) when ZAVI started; every way out returns to it.
// Kept whole: a cut path would lead back somewhere else, or nowhere.
std::string& StartDirectory();
// Changes back to the start directory (and its drive); gives the DOS error.
int RestoreStartDirectory();

// The file browser, which the main course hands the whole run to with the first
// command-line parameter; it returns when the user leaves it with Esc.
using BrowserRun = std::function<void(std::string_view firstParam)>;

// Start-up, the browser, and the way out with the closing screen and tone (a start
// directory gone by then, its medium taken out, is told in a message first). Gives the
// exit code (0). Expects the console and the drives to be set up.
int ZaviMain(std::string_view firstParam, const BrowserRun& browser);

// The program: starts the terminal session and the drives, runs ZaviMain with argv[1]
// and ends through the exit hooks.
[[noreturn]] void RunZavi(int argc, char** argv, const BrowserRun& browser);

}  // namespace main_course
