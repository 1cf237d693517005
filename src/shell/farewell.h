// What the programs leave on the terminal when they end: ZAVI's closing box and the
// Ctrl-Break farewell of either program. Both are written after the full-screen session
// has ended, so that they stay readable in the shell.
#pragma once

#include <string_view>

namespace shell {

inline constexpr std::string_view kZaviTitle = "Brolentix Upis 5.0";
inline constexpr std::string_view kRaradTitle = "Brolentix Ispis 5.0";

// The three-row box in black on blue with the title on light grey, an empty line and
// "Dobar vam DOS!"; then the 1000 Hz tone for 500 ms.
void ShowClosingScreen();

// The red "O.k.! O.k.! ..." line, the title in a shadowed box and "Dobar vam DOS!".
void WriteBreakFarewell(std::string_view title);

}  // namespace shell
