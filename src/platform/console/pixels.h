// VGA graphics mode 13h on the text console: 320x200 pixels of one byte each, an index
// into the default VGA palette, at offset x + 320 * y (as at segment A000h). The console
// presents the picture through the same cells and the same diff as text: each cell shows
// two stacked blocks of 4x4 pixels as a half block, the upper half block (CP437 DFh,
// U+2580) with the upper block's colour as foreground and the lower block's as background.
// A text background has only the eight dark colours; when the lower block needs a bright
// one the cell turns to the lower half block (DCh, U+2584) with the colours swapped, or to
// the full block (DBh) when both halves are that colour. A block shows its brightest
// pixel, so that a single lit pixel (a star) stays visible.
#pragma once

#include <cstdint>

namespace console {

inline constexpr int kGraphicsMode = 0x13;
inline constexpr int kPixelWidth = 320;
inline constexpr int kPixelHeight = 200;
inline constexpr int kPixelBytes = kPixelWidth * kPixelHeight;

// The mode 13h picture; SetVideoMode(kGraphicsMode) clears it, Flush presents it.
uint8_t* PixelMemory();

// The text colour (0..15) nearest to a colour of the default palette.
uint8_t TextColourOf(uint8_t paletteIndex);

// The 80x25 cells (VideoMemory layout) that show the picture.
void PixelsToCells(const uint8_t* pixels, uint8_t* cells);

}  // namespace console
