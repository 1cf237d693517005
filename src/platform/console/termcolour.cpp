/*
 * Translates PC text attributes and CP437 frame characters into what a terminal can show.
 * SchemeFor settles the palette and the pair numbering, and the other colour functions work from
 * that scheme without state of their own. PairsOf and LookOf both number pairs through PairOf, so
 * a cell refers to the pair that was defined for its colours. SgrFor takes only bold, blink and
 * reverse from LookOf and writes the colours as escape codes itself.
 */
#include "platform/console/termcolour.h"

namespace console {
namespace {

// PC colour to ANSI colour: blue and red, cyan and brown change places.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The PC palette in the xterm 256-colour cube (00, 55, AA, FF as 0, 95, 175, 255) and
// grey ramp: 0 black, 1 blue 0000AA ... 6 brown AA5500, 7 AAAAAA, 8 555555 ... 15 white.
constexpr int kXterm[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                            240, 63, 83, 87, 203, 207, 227, 231};

// The backgrounds that decide a cell's look on a monochrome terminal.
constexpr int kBlackBackground = 0, kBlueBackground = 1, kBrownBackground = 6;

int ForegroundsOf(Palette p) {
  return p == Palette::kAnsi8 ? 8 : 16;
}

int PairOf(int fg, int bg, const ColourScheme& s) {
  int n = ForegroundsOf(s.palette);
  // The XOR swaps 7 with 0 and keeps every number distinct: with 8 foregrounds the highest is 7 *
  // 8 + 7 = 63, which just fits 64 pairs.
  fg %= n;
  // Without room for all pairs, light grey on black (7, 0) falls on pair 0.
  return s.firstPair == 1 ? 1 + bg * n + fg : bg * n + (fg ^ 7);
}

}  // namespace

ColourScheme SchemeFor(int colours, int pairs) {
  Palette p = colours >= 256  ? Palette::kXterm256
              : colours >= 16 ? Palette::kAnsi16
              : colours >= 8  ? Palette::kAnsi8
                              : Palette::kMono;
  // Too few pairs drop the palette to kAnsi8, then kMono; kAnsi16 is no step down from kXterm256,
  // as both need 128. With 256 colours and 64 pairs the result is kAnsi8 with firstPair 0.
  for (;;) {
    if (p == Palette::kMono) return {p, 0};
    int needed = ForegroundsOf(p) * 8;
    if (pairs > needed) return {p, 1};
    if (pairs == needed) return {p, 0};
    p = p == Palette::kAnsi8 ? Palette::kMono : Palette::kAnsi8;
  }
}

bool ColoursWanted(const char* noColor) {
  return noColor == nullptr || *noColor == '\0';
}

int TerminalColour(int c, Palette p) {
  switch (p) {
    case Palette::kXterm256:
      return kXterm[c & 15];
    case Palette::kAnsi16:
      // Bit 3 carries over as the bright half: PC 9 gives 4 + 8 = 12.
      return kAnsi[c & 7] + (c & 8);
    default:
      return kAnsi[c & 7];
  }
}

std::vector<PairColours> PairsOf(const ColourScheme& s) {
  std::vector<PairColours> pairs;
  if (s.palette == Palette::kMono) return pairs;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < ForegroundsOf(s.palette); ++fg) {
      int pair = PairOf(fg, bg, s);
      if (pair != 0)
        pairs.push_back({pair, TerminalColour(fg, s.palette), TerminalColour(bg, s.palette)});
    }
  }
  return pairs;
}

CellLook LookOf(uint8_t attr, const ColourScheme& s) {
  int fg = attr & 15, bg = (attr >> 4) & 7;
  CellLook look;
  look.blink = (attr & 0x80) != 0;
  if (s.palette == Palette::kMono) {
    // 0x1F (blue background) comes out bold, 0x70 reversed, 0x60 (brown) reversed and bold.
    look.reverse = bg != kBlackBackground && bg != kBlueBackground;
    look.bold = look.reverse ? bg == kBrownBackground : (fg & 8) != 0;
    return look;
  }
  look.pair = PairOf(fg, bg, s);
  look.bold = s.palette == Palette::kAnsi8 && (fg & 8) != 0;
  return look;
}

std::string SgrFor(uint8_t attr, const ColourScheme& s) {
  CellLook look = LookOf(attr, s);
  // The leading 0 clears what the previous attribute set, so each sequence stands alone. On
  // kAnsi16, 0x1E gives 0;93;44.
  std::string sgr = "\x1b[0";
  if (look.bold) sgr += ";1";
  if (look.blink) sgr += ";5";
  if (look.reverse) sgr += ";7";
  int fg = attr & 15, bg = (attr >> 4) & 7;
  switch (s.palette) {
    case Palette::kXterm256:
      sgr += ";38;5;" + std::to_string(kXterm[fg]) + ";48;5;" + std::to_string(kXterm[bg]);
      break;
    case Palette::kAnsi16:
      sgr += ";" + std::to_string((fg & 8 ? 90 : 30) + kAnsi[fg & 7]) + ";" +
             std::to_string(40 + kAnsi[bg]);
      break;
    case Palette::kAnsi8:
      sgr += ";" + std::to_string(30 + kAnsi[fg & 7]) + ";" + std::to_string(40 + kAnsi[bg]);
      break;
    case Palette::kMono:
      break;
  }
  return sgr + "m";
}

char32_t PlainGlyph(char32_t g) {
  if (g >= 0x20 && g < 0x7F) return g;
  // The straight lines must be tested before the whole box-drawing range below, which turns the
  // rest into '+'.
  if (g == U'\u2502' || g == U'\u2551') return '|';
  if (g == U'\u2500' || g == U'\u2550') return '-';
  if (g >= 0x2500 && g <= 0x257F) return '+';
  if (g >= 0x2580 && g <= 0x259F) return '#';
  return '?';
}

char LineDrawingName(uint8_t c) {
  constexpr uint8_t kFirst = 179, kLast = 218;
  // 179 vertical, 180 left tee ... 218 top left corner, in CP437 order.
  constexpr char kNames[] = "xuuukkuxkjjjkmvwtqnttmlvwtqnvvwwmmllnnjl";
  static_assert(sizeof kNames - 1 == kLast - kFirst + 1);
  // Code 196 is entry 17, 'q'; the range check keeps other codes out of the table.
  return c >= kFirst && c <= kLast ? kNames[c - kFirst] : 0;
}

}  // namespace console
