// How a PC text attribute (foreground 0-15, background 0-7, bit 7 blink) and a CP437
// character look on a terminal. The PC colour order (1 blue, 4 red) is not the ANSI one
// (1 red, 4 blue). A 256-colour terminal gets the PC's own palette, whatever its theme
// makes of the 16 ANSI colours (yellow on brown must stay readable); a 16-colour terminal
// the ANSI colours; an 8-colour one bold for the bright foregrounds; a monochrome one
// reverse video for coloured backgrounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace console {

enum class Palette { kMono, kAnsi8, kAnsi16, kXterm256 };

struct ColourScheme {
  Palette palette = Palette::kAnsi16;
  // 1 when every colour pair is defined; 0 on a terminal with too few pairs, where pair 0,
  // the terminal's default colours, stands for light grey on black.
  int firstPair = 1;
};

// The scheme for a terminal with this many colours and colour pairs.
ColourScheme SchemeFor(int colours, int pairs);

// The terminal colour that shows PC colour 0..15 (kAnsi8: of 0..7).
int TerminalColour(int pcColour, Palette palette);

struct PairColours {
  int pair, foreground, background;  // terminal colour numbers
};
// The colour pairs the scheme defines (none for kMono; pair 0 is never defined).
std::vector<PairColours> PairsOf(const ColourScheme& scheme);

struct CellLook {
  int pair = 0;
  bool bold = false, blink = false, reverse = false;
};
CellLook LookOf(uint8_t attr, const ColourScheme& scheme);

// The SGR sequence that sets attr on a terminal written to as a plain stream.
std::string SgrFor(uint8_t attr, const ColourScheme& scheme);

// A stand-in for a glyph the terminal cannot show (no UTF-8 locale, or a width other
// than one column): lines and corners as ASCII, shades and blocks as '#', else '?'.
char32_t PlainGlyph(char32_t glyph);

}  // namespace console
