// The plain console after the full-screen session: what the programs write there (the
// closing banner, the lister's option help, "Runtime error N") stays in the shell's
// scrollback. Characters go out as UTF-8 with SGR colours and wrap at 80 columns as on
// the PC; colours are reset before each line feed, so that a scrolled-in line starts
// clean, and at the end.
#pragma once

#include <cstdint>
#include <string>

#include "platform/console/termcolour.h"

namespace console {

struct PlainConsole {
  ColourScheme scheme;
  bool unicode = true;  // the terminal takes UTF-8
  int column = 0;
  int attr = -1;  // the attribute in force on the terminal; -1 after a reset
};

// Append to out what shows ch (CR, LF, backspace and bell act) in attr.
void PlainWrite(PlainConsole& console, uint8_t ch, uint8_t attr, std::string& out);
// The same for ch as its glyph, whatever its code.
void PlainWriteGlyph(PlainConsole& console, uint8_t ch, uint8_t attr, std::string& out);
void PlainClearEol(PlainConsole& console, uint8_t attr, std::string& out);
void PlainReset(PlainConsole& console, std::string& out);

}  // namespace console
