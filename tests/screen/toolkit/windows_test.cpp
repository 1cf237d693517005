/*
 * Checks the toolkit's colour pairs, the cursor switch and the framed window. DrawFramedWindow
 * gets the place and size of the interior, draws a frame and a blank margin around it, and leaves
 * the interior as the current window for the caller to write in. The tests compare screen cells,
 * and then the window, cursor and text colour left behind.
 */
#include "screen/toolkit/toolkit.h"

#include <gtest/gtest.h>

#include "screen_fixture.h"

namespace {

using tktest::PatternedScreen;

struct ColourCase {
  const char* name;
  void (*set)();
  uint8_t attr;
};

TEST(Colours, EachPairSetsForegroundAndBackground) {
  console::HeadlessBackend screen;
  const ColourCase cases[] = {{"normal", toolkit::SetNormalColours, 0x07},
                              {"highlight", toolkit::SetHighlightColours, 0x6E},
                              {"window", toolkit::SetWindowColours, 0x7F}};
  for (const auto& c : cases) {
    console::SetTextAttr(0x9A);  // blinking light green on blue, unlike every pair
    c.set();
    EXPECT_EQ(console::TextAttr(), c.attr) << c.name;
  }
}

TEST(Cursor, ShowAndHideSwitchTheCursorShape) {
  console::HeadlessBackend screen;
  toolkit::ShowCursor();
  EXPECT_TRUE(console::CursorVisible());
  toolkit::HideCursor();
  EXPECT_FALSE(console::CursorVisible());
  // The backend is asked only after a flush; CursorVisible above answers from the console's side.
  console::Flush();
  EXPECT_FALSE(screen.CursorShown());
}

using FramedWindow = PatternedScreen;

TEST_F(FramedWindow, DrawsFrameMarginAndInteriorAndLeavesTheInteriorAsWindow) {
  // Interior at (10, 5), six columns by two rows. The frame is one cell further out and the margin
  // reaches two columns beyond it at the sides and one row above and below.
  toolkit::DrawFramedWindow(10, 5, 6, 2);
  // Margin rows 3 and 8, frame rows 4 and 7, interior rows 5-6 at columns 10-15.
  EXPECT_EQ(screen.Text(7, 3, 12), std::string(12, ' '));
  EXPECT_EQ(screen.Text(7, 4, 12), "  \xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB  ");
  EXPECT_EQ(screen.Text(7, 5, 12), "  \xBA      \xBA  ");
  EXPECT_EQ(screen.Text(7, 6, 12), "  \xBA      \xBA  ");
  EXPECT_EQ(screen.Text(7, 7, 12), "  \xC8\xCD\xCD\xCD\xCD\xCD\xCD\xBC  ");
  EXPECT_EQ(screen.Text(7, 8, 12), std::string(12, ' '));
  EXPECT_EQ(screen.AttrAt(7, 3), 0x7F);
  EXPECT_EQ(screen.AttrAt(9, 4), 0x7F);
  EXPECT_EQ(screen.AttrAt(10, 5), 0x7F);  // cleared before the text colour changed
  // The margin rectangle, columns 7-18 and rows 3-8, and nothing else.
  for (auto [x, y] : ChangedCells()) {
    EXPECT_TRUE(x >= 7 && x <= 18 && y >= 3 && y <= 8) << x << "," << y;
  }
  // With the bounds checked above, the count of 72 means that each cell of the rectangle was
  // drawn. The pattern holds only capital letters, so a blank or a frame character always differs
  // from it.
  EXPECT_EQ(ChangedCells().size(), 12u * 6u);

  auto w = console::CurrentWindow();
  EXPECT_EQ(w.x1, 10);
  EXPECT_EQ(w.y1, 5);
  EXPECT_EQ(w.x2, 15);
  EXPECT_EQ(w.y2, 6);
  EXPECT_EQ(console::TextAttr(), 0x70);  // black on light grey
  EXPECT_EQ(console::WhereX(), 1);
  EXPECT_EQ(console::WhereY(), 1);
  console::Write("hi");
  EXPECT_EQ(screen.Text(10, 5, 2), "hi");
  // The interior was cleared in 0x7F, but text written into it takes the 0x70 that is now set.
  EXPECT_EQ(screen.AttrAt(10, 5), 0x70);
}

TEST_F(FramedWindow, FrameOnTheLastRowDoesNotScrollTheScreen) {
  // The margin falls outside the screen here. A character written normally to the bottom right
  // cell would scroll the screen, and the top corners would then be gone from row 1.
  toolkit::DrawFramedWindow(2, 2, 78, 23);  // frame on rows 1 and 25, columns 1 and 80
  EXPECT_EQ(screen.CharAt(1, 1), 0xC9);
  EXPECT_EQ(screen.CharAt(80, 1), 0xBB);
  EXPECT_EQ(screen.CharAt(1, 25), 0xC8);
  EXPECT_EQ(screen.CharAt(80, 25), 0xBC);
  EXPECT_EQ(screen.CharAt(1, 24), 0xBA);
  EXPECT_EQ(screen.CharAt(2, 2), ' ');
}

}  // namespace
