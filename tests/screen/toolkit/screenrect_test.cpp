/*
 * Checks how a rectangle of text cells is copied from video memory into a byte buffer and back.
 * The buffer starts with two bytes for the size, followed by a character and an attribute for each
 * cell, row by row; it holds no position, so the restore is told where to draw. The tests save,
 * change or garble something, restore, and then use ChangedCells to compare the screen with the
 * fixture's pattern.
 */
#include <gtest/gtest.h>

#include "platform/core/runtime.h"
#include "screen/toolkit/toolkit.h"
#include "screen_fixture.h"

namespace {

using ScreenRect = tktest::PatternedScreen;

// Writes to video memory directly, so neither the current window nor the text colour plays a part.
void PutCell(int x, int y, uint8_t ch, uint8_t attr) {
  uint8_t* cell = console::CellAt(x, y);
  cell[0] = ch;
  cell[1] = attr;
}

TEST(ScreenRectSize, TwoHeaderBytesAndTwoBytesACell) {
  // The + 1 in the sizes is the header, counted as one more cell: columns 14-65 and rows 10-18
  // give 52 * 9 cells, or 2 * 469 = 938 bytes.
  struct {
    int x1, y1, x2, y2;
    uint16_t size;
  } cases[] = {
      {1, 1, 1, 1, 4},      {14, 10, 65, 18, 2 * (52 * 9 + 1)},
      {1, 1, 80, 25, 4002}, {34, 10, 45, 18, 2 * (12 * 9 + 1)},
      {5, 7, 5, 3, 2},  // rows in the wrong order hold no cells
  };
  for (const auto& c : cases)
    EXPECT_EQ(toolkit::ScreenRectSize(c.x1, c.y1, c.x2, c.y2), c.size) << c.x1 << "," << c.y1;
}

TEST_F(ScreenRect, SavedBytesAreHeaderThenCellsRowByRow) {
  PutCell(3, 2, 'a', 0x11);
  PutCell(4, 2, 'b', 0x22);
  PutCell(5, 2, 'c', 0x33);
  PutCell(3, 3, 'd', 0x44);
  PutCell(4, 3, 'e', 0x55);
  PutCell(5, 3, 'f', 0x66);
  toolkit::ScreenRectBuffer buffer;
  toolkit::SaveScreenRect(buffer, 3, 2, 5, 3);
  // The header is the bytes in one row, two for each of three columns, and then the number of
  // rows.
  const std::vector<uint8_t> expected = {6,    2,   'a',  0x11, 'b',  0x22, 'c',
                                         0x33, 'd', 0x44, 'e',  0x55, 'f',  0x66};
  EXPECT_EQ(buffer, expected);
  EXPECT_EQ(ChangedCells().size(), 6u);  // the six cells put above: saving changes none
}

TEST_F(ScreenRect, RestoresWhereverItIsAsked) {
  toolkit::ScreenRectBuffer buffer;
  toolkit::SaveScreenRect(buffer, 2, 2, 4, 3);
  const std::string top = screen.Text(2, 2, 3), bottom = screen.Text(2, 3, 3);
  const uint8_t topAttr = screen.AttrAt(2, 2);
  toolkit::RestoreScreenRect(buffer, 70, 20);
  EXPECT_EQ(screen.Text(70, 20, 3), top);
  EXPECT_EQ(screen.Text(70, 21, 3), bottom);
  EXPECT_EQ(screen.AttrAt(70, 20), topAttr);
  EXPECT_EQ(ChangedCells().size(), 6u);  // the 3x2 cells at (70, 20), nothing else
}

TEST_F(ScreenRect, PutsBackWhatWasOverwritten) {
  toolkit::ScreenRectBuffer buffer;
  toolkit::SaveScreenRect(buffer, 1, 1, 80, 25);
  toolkit::DrawFramedWindow(10, 10, 30, 5);
  // Without a visible change in between, the empty result at the end would prove nothing.
  ASSERT_FALSE(ChangedCells().empty());
  toolkit::RestoreScreenRect(buffer, 1, 1);
  EXPECT_TRUE(ChangedCells().empty());
}

TEST_F(ScreenRect, RestoreNearTheEdgeKeepsToTheScreen) {
  toolkit::ScreenRectBuffer buffer;
  toolkit::SaveScreenRect(buffer, 1, 1, 10, 5);
  toolkit::RestoreScreenRect(buffer, 76, 23);  // 5 of the 10 columns and 3 of the 5 rows fit
  EXPECT_EQ(ChangedCells().size(), 15u);
  for (auto [x, y] : ChangedCells()) EXPECT_TRUE(x >= 76 && y >= 23) << x << "," << y;
  // Only five columns of a row are drawn, yet the next row must be read a full ten cells further
  // on; otherwise another cell would turn up here.
  EXPECT_EQ(screen.CharAt(80, 25), before_[(2 * 80 + 4) * 2]);  // saved cell (5, 3)
}

TEST_F(ScreenRect, CornersInTheWrongOrderCopyNothing) {
  // The first case has its rows reversed, the second its columns.
  struct {
    int x1, y1, x2, y2;
  } cases[] = {{5, 7, 10, 3}, {10, 3, 5, 7}};
  for (const auto& c : cases) {
    // Fills the pattern in again and takes a new snapshot, so the message of the previous case
    // does not count as a change. The window then puts the message on row 20.
    SetUp();
    console::Window(1, 20, 80, 25);
    toolkit::ScreenRectBuffer buffer;
    toolkit::SaveScreenRect(buffer, c.x1, c.y1, c.x2, c.y2);
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(screen.Text(1, 20, 25), "Parameters in wrong order");
    // The line and nothing else: no cell outside row 20 changed.
    for (auto [x, y] : ChangedCells()) EXPECT_EQ(y, 20) << x;
  }
}

TEST_F(ScreenRect, AGarbledBufferRestoresOnlyTheCellsItHolds) {
  // A row of ten cells needs 20 bytes and only four follow the header.
  toolkit::ScreenRectBuffer buffer = {20, 25, 'x', 0x4F, 'y', 0x4F};  // claims 25 rows of 10 cells
  toolkit::RestoreScreenRect(buffer, 1, 1);
  EXPECT_TRUE(ChangedCells().empty());  // not one whole row in it
  // Now exactly one row is there. The first two cells keep their bytes, the rest is filled with z,
  // and the other 24 claimed rows must be left out.
  buffer.resize(2 + 20, 'z');
  toolkit::RestoreScreenRect(buffer, 1, 1);
  EXPECT_EQ(screen.Text(1, 1, 3), "xyz");
  for (auto [x, y] : ChangedCells()) EXPECT_EQ(y, 1) << x;
}

TEST_F(ScreenRect, AnyModeOtherThanTextStopsWithBadMode) {
  toolkit::ScreenRectBuffer buffer;
  // The statement runs in a child process, so neither the exit nor the changed video mode reaches
  // this one. The check can only read stderr, while the message goes to the console, hence the
  // hook that copies it over.
  EXPECT_EXIT(
      {
        // What the stop wrote goes to stderr for the check, as the program ends.
        core::AddExitHook([this] { fputs(screen.StreamText().c_str(), stderr); });
        console::SetVideoMode(0x13);
        toolkit::SaveScreenRect(buffer, 1, 1, 2, 2);
      },
      ::testing::ExitedWithCode(1), "Bad Mode\r\n");
  // A new child starts in text mode again, so the mode has to be set once more.
  EXPECT_EXIT(
      {
        console::SetVideoMode(0x13);
        toolkit::RestoreScreenRect({2, 1, 'a', 7}, 1, 1);
      },
      ::testing::ExitedWithCode(1), "");
}

TEST_F(ScreenRect, TextModesAreAccepted) {
  for (int mode : {0, 1, 2, 3, 7, 15}) {
    console::SetVideoMode(mode);
    toolkit::ScreenRectBuffer buffer;
    toolkit::SaveScreenRect(buffer, 1, 1, 2, 1);
    // Two header bytes and two cells of two bytes.
    EXPECT_EQ(buffer.size(), 6u) << mode;
  }
}

}  // namespace
