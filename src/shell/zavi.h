// The main course of ZAVI: start-up, the browser for the whole run, and the orderly way
// out with the closing screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

inline constexpr size_t kStartDirectoryCapacity = 120;

// The current directory (with drive) when ZAVI started; every way out returns to it.
std::string& StartDirectory();
// Changes back to the start directory (and its drive); gives the DOS error.
int RestoreStartDirectory();

// The category every new program starts in; 0 (none) at start.
int16_t& CurrentCategory();

// Start-up, the browser with the first command-line parameter, and the way out with the
// closing screen and tone. Gives the exit code (0). Expects the console and the drives
// to be set up.
int ZaviMain(std::string_view firstParam);

// The program: sets up the terminal and the drives, runs ZaviMain with argv[1] and ends
// through the exit hooks.
[[noreturn]] void RunZavi(int argc, char** argv);

// Stands in for the file browser until it is built: enters the first parameter's
// directory when it can, then waits for Esc on an empty screen, drawing the clock while
// idle.
void EmptyBrowser(std::string_view firstParam);

}  // namespace shell
