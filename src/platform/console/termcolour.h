// How a PC text attribute (foreground 0-15, background 0-7, bit 7 blink) and a CP437
// character look on a terminal. The PC colour order (1 blue, 4 red) is not the ANSI one
// (1 red, 4 blue). A 256-colour terminal gets the PC's own palette, whatever its theme
// makes of the 16 ANSI colours (yellow on brown must stay readable); a 16-colour terminal
// the ANSI colours; an 8-colour one bold for the bright foregrounds. A monochrome one shows
// black and blue backgrounds (the screen, the panels and forms) in normal video, bold for
// the bright foregrounds, and every other background (windows, frames, list rows) in
// reverse video, bold only for brown, the highlight bar: the bar stands out in reverse on
// a panel and in bold among the reversed rows of a window or list.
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

// Colours unless NO_COLOR (its value given) is set to anything but the empty string.
// Without them, as on a monochrome terminal, attributes show by brightness and reverse
// video alone (LookOf).
bool ColoursWanted(const char* noColor);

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

// The VT100 line-drawing name (terminfo's acsc: x vertical, q horizontal, l k m j the
// corners, t u w v the tees, n the cross) that draws a CP437 frame character (179-218),
// single and double lines alike; 0 for any other code. Where the locale is not UTF-8 the
// frames go out in the terminal's line drawing instead of ASCII stand-ins.
char LineDrawingName(uint8_t cp437);

}  // namespace console
