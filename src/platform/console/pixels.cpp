#include "platform/console/pixels.h"

#include "platform/console/console.h"

namespace console {
namespace {

constexpr int kBlockWidth = kPixelWidth / kColumns;       // 4
constexpr int kBlockHeight = kPixelHeight / (kRows * 2);  // 4
constexpr uint8_t kUpperHalf = 0xDF, kLowerHalf = 0xDC, kFullBlock = 0xDB;

// Text colours from dark to bright, for picking a block's brightest pixel.
constexpr uint8_t kBrightness[16] = {0, 1, 4, 5, 3, 6, 8, 9, 2, 13, 12, 10, 11, 14, 7, 15};

// The hue families of the default palette's colour ramps (24 colours each from index 32:
// blue, magenta, red, yellow, green, cyan in steps of four).
constexpr uint8_t kRampHues[6] = {kBlue, kMagenta, kRed, kBrown, kGreen, kCyan};

uint8_t Brighter(uint8_t a, uint8_t b) {
  return kBrightness[a] >= kBrightness[b] ? a : b;
}

uint8_t BlockColour(const uint8_t* pixels, int column, int halfRow) {
  uint8_t best = kBlack;
  for (int dy = 0; dy < kBlockHeight; ++dy) {
    const uint8_t* row =
        pixels + (halfRow * kBlockHeight + dy) * kPixelWidth + column * kBlockWidth;
    for (int dx = 0; dx < kBlockWidth; ++dx) best = Brighter(TextColourOf(row[dx]), best);
  }
  return best;
}

}  // namespace

uint8_t* PixelMemory() {
  static uint8_t pixels[kPixelBytes];
  return pixels;
}

uint8_t TextColourOf(uint8_t index) {
  if (index < 16) return index;  // the EGA colours
  if (index < 32) {              // the grey ramp, black to white
    constexpr uint8_t kGreys[4] = {kBlack, kDarkGrey, kLightGrey, kWhite};
    return kGreys[(index - 16) / 4];
  }
  if (index >= 248) return kBlack;                          // the palette's black tail
  int ramp = (index - 32) % 72, shade = (index - 32) / 72;  // three shades of the ramps
  uint8_t hue = kRampHues[ramp % 24 / 4];
  bool pale = ramp >= 24;
  return shade == 0 || pale ? static_cast<uint8_t>(hue | 8) : hue;
}

void PixelsToCells(const uint8_t* pixels, uint8_t* cells) {
  for (int y = 1; y <= kRows; ++y) {
    for (int x = 1; x <= kColumns; ++x) {
      uint8_t upper = BlockColour(pixels, x - 1, 2 * (y - 1));
      uint8_t lower = BlockColour(pixels, x - 1, 2 * (y - 1) + 1);
      uint8_t* cell = cells + CellOffset(x, y);
      if (upper == lower && upper >= 8) {  // no bright background: the whole cell
        cell[0] = kFullBlock;
        cell[1] = upper;
      } else if (lower < 8) {
        cell[0] = kUpperHalf;
        cell[1] = static_cast<uint8_t>(upper | (lower & 7) << 4);
      } else {
        cell[0] = kLowerHalf;
        cell[1] = static_cast<uint8_t>(lower | (upper & 7) << 4);
      }
    }
  }
}

}  // namespace console
