#include "platform/console/pixels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/console/console.h"
#include "platform/console/headless.h"

namespace {

void Plot(uint8_t* pixels, int x, int y, uint8_t colour) {
  pixels[x + con::kPixelWidth * y] = colour;
}

struct Cell {
  uint8_t ch, attr;
  bool operator==(const Cell&) const = default;
};

Cell CellOf(const std::vector<uint8_t>& cells, int x, int y) {
  return {cells[con::CellOffset(x, y)], cells[con::CellOffset(x, y) + 1]};
}

TEST(Pixels, HalfBlocksCarryTheUpperColourInFrontAndTheLowerBehind) {
  std::vector<uint8_t> pixels(con::kPixelBytes, 0), cells(con::kVideoBytes);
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
  con::PixelsToCells(pixels.data(), cells.data());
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
  EXPECT_EQ(con::TextColourOf(0), con::kBlack);
  EXPECT_EQ(con::TextColourOf(14), con::kYellow);
  EXPECT_EQ(con::TextColourOf(16), con::kBlack);
  EXPECT_EQ(con::TextColourOf(21), con::kDarkGrey);
  EXPECT_EQ(con::TextColourOf(26), con::kLightGrey);
  EXPECT_EQ(con::TextColourOf(31), con::kWhite);
  EXPECT_EQ(con::TextColourOf(32), con::kLightBlue);
  EXPECT_EQ(con::TextColourOf(40), con::kLightRed);
  EXPECT_EQ(con::TextColourOf(255), con::kBlack);
}

// The console presents the picture in graphics mode through the backend's cells, and the
// text cells again after the switch back.
class Presented : public con::HeadlessBackend {
 public:
  std::vector<uint8_t> last;
  void Present(const uint8_t* video, int x, int y, bool shown) override {
    last.assign(video, video + con::kVideoBytes);
    HeadlessBackend::Present(video, x, y, shown);
  }
};

TEST(Pixels, GraphicsModeIsPresentedAsCellsAndTextComesBack) {
  Presented screen;
  con::Write("text");
  con::SetVideoMode(con::kGraphicsMode);
  EXPECT_EQ(con::VideoMode(), con::kGraphicsMode);
  Plot(con::PixelMemory(), 4, 4, 31);
  con::Flush();
  EXPECT_EQ(CellOf(screen.last, 2, 1), (Cell{0xDC, 0x0F}));
  EXPECT_EQ(CellOf(screen.last, 1, 1), (Cell{0xDF, 0x00}));
  con::SetVideoMode(3);
  con::Write("back");
  con::Flush();
  EXPECT_EQ(CellOf(screen.last, 1, 1), (Cell{'b', 0x07}));
  con::SetVideoMode(con::kGraphicsMode);  // cleared on entry
  con::Flush();
  EXPECT_EQ(CellOf(screen.last, 2, 1), (Cell{0xDF, 0x00}));
  con::SetVideoMode(3);
}

}  // namespace
