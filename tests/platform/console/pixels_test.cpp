#include "platform/console/pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/headless.h"

namespace {

void Plot(uint8_t* pixels, int x, int y, uint8_t colour) {
  pixels[x + console::kPixelWidth * y] = colour;
}

struct Cell {
  uint8_t ch, attr;
  bool operator==(const Cell&) const = default;
};

Cell CellOf(const std::vector<uint8_t>& cells, int x, int y) {
  return {cells[console::CellOffset(x, y)], cells[console::CellOffset(x, y) + 1]};
}

TEST(Pixels, HalfBlocksCarryTheUpperColourInFrontAndTheLowerBehind) {
  std::vector<uint8_t> pixels(console::kPixelBytes, 0), cells(console::kVideoBytes);
  Plot(pixels.data(), 0, 0, 31);  // white star, cell (1,1) upper half
  Plot(pixels.data(), 7, 5, 4);   // red, cell (2,1) lower half (pixel rows 4..7)
  Plot(pixels.data(), 8, 0, 1);   // blue above light grey in cell (3,1)
  Plot(pixels.data(), 9, 6, 7);
  Plot(pixels.data(), 12, 1, 2);  // green above bright green: the lower half block
  Plot(pixels.data(), 13, 7, 10);
  Plot(pixels.data(), 319, 199, 20);  // dark grey, bottom right cell, lower half
  for (int y = 0; y < 8; ++y) Plot(pixels.data(), 16, 8 + y, 15);  // both halves white
  Plot(pixels.data(), 100, 100, 24);  // a dim pixel loses to a brighter one in its block
  Plot(pixels.data(), 101, 101, 28);
  console::PixelsToCells(pixels.data(), cells.data());
  EXPECT_EQ(CellOf(cells, 1, 1), (Cell{0xDF, 0x0F}));
  EXPECT_EQ(CellOf(cells, 2, 1), (Cell{0xDF, 0x40}));
  EXPECT_EQ(CellOf(cells, 3, 1), (Cell{0xDF, 0x71}));
  EXPECT_EQ(CellOf(cells, 4, 1), (Cell{0xDC, 0x2A}));
  EXPECT_EQ(CellOf(cells, 80, 25), (Cell{0xDC, 0x08}));
  EXPECT_EQ(CellOf(cells, 5, 2), (Cell{0xDB, 0x0F}));
  EXPECT_EQ(CellOf(cells, 26, 13), (Cell{0xDC, 0x0F}));  // rows 100..103: the lower half
  EXPECT_EQ(CellOf(cells, 10, 10), (Cell{0xDF, 0x00}));  // dark stays dark
}

TEST(Pixels, PaletteGreysAndColours) {
  EXPECT_EQ(console::TextColourOf(0), console::kBlack);
  EXPECT_EQ(console::TextColourOf(14), console::kYellow);
  EXPECT_EQ(console::TextColourOf(16), console::kBlack);
  EXPECT_EQ(console::TextColourOf(21), console::kDarkGrey);
  EXPECT_EQ(console::TextColourOf(26), console::kLightGrey);
  EXPECT_EQ(console::TextColourOf(31), console::kWhite);
  EXPECT_EQ(console::TextColourOf(32), console::kLightBlue);
  EXPECT_EQ(console::TextColourOf(40), console::kLightRed);
  EXPECT_EQ(console::TextColourOf(255), console::kBlack);
}

// The console presents the picture in graphics mode through the backend's cells, and the
// text cells again after the switch back.
class Presented : public console::HeadlessBackend {
 public:
  std::vector<uint8_t> last;
  void Present(const uint8_t* video, int x, int y, bool shown) override {
    last.assign(video, video + console::kVideoBytes);
    HeadlessBackend::Present(video, x, y, shown);
  }
};

TEST(Pixels, GraphicsModeIsPresentedAsCellsAndTextComesBack) {
  Presented screen;
  console::Write("text");
  console::SetVideoMode(console::kGraphicsMode);
  EXPECT_EQ(console::VideoMode(), console::kGraphicsMode);
  Plot(console::PixelMemory(), 4, 4, 31);
  console::Flush();
  EXPECT_EQ(CellOf(screen.last, 2, 1), (Cell{0xDC, 0x0F}));
  EXPECT_EQ(CellOf(screen.last, 1, 1), (Cell{0xDF, 0x00}));
  console::SetVideoMode(3);
  console::Write("back");
  console::Flush();
  EXPECT_EQ(CellOf(screen.last, 1, 1), (Cell{'b', 0x07}));
  console::SetVideoMode(console::kGraphicsMode);  // cleared on entry
  console::Flush();
  EXPECT_EQ(CellOf(screen.last, 2, 1), (Cell{0xDF, 0x00}));
  console::SetVideoMode(3);
}

}  // namespace
