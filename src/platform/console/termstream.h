// The plain console after the full-screen session: what the programs write there (the
// closing banner, the lister's option help, "Runtime error N") stays in the shell's
// scrollback. Characters go out as UTF-8 with SGR colours and wrap at 80 columns as on
// the PC; colours are reset before each line feed, so that a scrolled-in line starts
// clean, and at the end.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/console/termcolour.h"

namespace console {

// The terminal's line drawing where it takes no UTF-8: the character each line-drawing
// name stands for (terminfo's acsc) and the strings that switch to that set and back
// (smacs, rmacs); no characters where the terminal has none.
struct LineDrawing {
  std::string enter, leave;
  std::array<char, 128> chars{};
};
LineDrawing LineDrawingFor(const char* acsc, const char* smacs, const char* rmacs);

struct PlainConsole {
  ColourScheme scheme;
  bool unicode = true;  // the terminal takes UTF-8
  int column = 0;
  int attr = -1;            // the attribute in force on the terminal; -1 after a reset
  LineDrawing lineDrawing;  // frames without UTF-8
};

// Append to out what shows ch (CR, LF, backspace and bell act) in attr.
void PlainWrite(PlainConsole& console, uint8_t ch, uint8_t attr, std::string& out);
// The same for ch as its glyph, whatever its code.
void PlainWriteGlyph(PlainConsole& console, uint8_t ch, uint8_t attr, std::string& out);
void PlainClearEol(PlainConsole& console, uint8_t attr, std::string& out);
void PlainReset(PlainConsole& console, std::string& out);

}  // namespace console
