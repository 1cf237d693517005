#include "platform/console/termcolour.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/console/console.h"

namespace {

using console::Palette;

TEST(TermColour, SchemeFollowsColoursAndPairs) {
  struct Row {
    int colours, pairs;
    Palette palette;
    int firstPair;
  };
  const Row rows[] = {
      {256, 65536, Palette::kXterm256, 1},  // xterm-256color
      {256, 128, Palette::kXterm256, 0},    // just enough pairs: pair 0 stands for grey on black
      {16, 256, Palette::kAnsi16, 1},      {8, 64, Palette::kAnsi8, 0},  // the Linux console
      {256, 64, Palette::kAnsi8, 0},       {8, 32, Palette::kMono, 0},  {0, 0, Palette::kMono, 0},
  };
  for (const Row& r : rows) {
    console::ColourScheme s = console::SchemeFor(r.colours, r.pairs);
    EXPECT_EQ(s.palette, r.palette) << r.colours << "/" << r.pairs;
    EXPECT_EQ(s.firstPair, r.firstPair) << r.colours << "/" << r.pairs;
  }
}

TEST(TermColour, PcColourOrderIsNotAnsiOrder) {
  EXPECT_EQ(console::TerminalColour(console::kBlue, Palette::kAnsi8), 4);
  EXPECT_EQ(console::TerminalColour(console::kRed, Palette::kAnsi8), 1);
  EXPECT_EQ(console::TerminalColour(console::kBrown, Palette::kAnsi8), 3);
  EXPECT_EQ(console::TerminalColour(console::kCyan, Palette::kAnsi8), 6);
  EXPECT_EQ(console::TerminalColour(console::kYellow, Palette::kAnsi16), 11);
  EXPECT_EQ(console::TerminalColour(console::kLightBlue, Palette::kAnsi16), 12);
  EXPECT_EQ(console::TerminalColour(console::kYellow, Palette::kAnsi8), 3);
  EXPECT_EQ(console::TerminalColour(console::kBrown, Palette::kXterm256), 130);
  EXPECT_EQ(console::TerminalColour(console::kYellow, Palette::kXterm256), 227);
  EXPECT_EQ(console::TerminalColour(console::kLightGrey, Palette::kXterm256), 248);
}

TEST(TermColour, PairsAreDistinctAndMatchTheLooks) {
  for (console::ColourScheme s : {console::SchemeFor(256, 65536), console::SchemeFor(8, 64)}) {
    std::set<int> numbers;
    for (const console::PairColours& p : console::PairsOf(s)) {
      EXPECT_NE(p.pair, 0);
      EXPECT_TRUE(numbers.insert(p.pair).second) << p.pair;
    }
    EXPECT_LT(*numbers.rbegin(), s.firstPair == 1 ? 129 : 64);
    // Yellow on brown is a defined pair with the right colours.
    int pair = console::LookOf(0x6E, s).pair;
    bool found = false;
    for (const console::PairColours& p : console::PairsOf(s)) {
      if (p.pair != pair) continue;
      found = true;
      EXPECT_EQ(p.foreground, console::TerminalColour(console::kYellow, s.palette));
      EXPECT_EQ(p.background, console::TerminalColour(console::kBrown, s.palette));
    }
    EXPECT_TRUE(found);
  }
  // With 64 pairs, light grey on black is pair 0: the terminal's own colours.
  EXPECT_EQ(console::LookOf(0x07, console::SchemeFor(8, 64)).pair, 0);
  EXPECT_EQ(console::PairsOf(console::SchemeFor(8, 64)).size(), 63u);
}

TEST(TermColour, BoldBlinkAndReverse) {
  console::ColourScheme ansi8 = console::SchemeFor(8, 64), x256 = console::SchemeFor(256, 65536),
                        mono = console::SchemeFor(0, 0);
  EXPECT_TRUE(console::LookOf(0x0E, ansi8).bold);
  EXPECT_FALSE(console::LookOf(0x06, ansi8).bold);
  EXPECT_FALSE(console::LookOf(0x0E, x256).bold);  // bright by colour
  EXPECT_TRUE(console::LookOf(0x87, x256).blink);
  EXPECT_TRUE(console::LookOf(0x70, mono).reverse);
  EXPECT_FALSE(console::LookOf(0x07, mono).reverse);
}

// Without colours (NO_COLOR, a monochrome terminal) the screens stay readable: the
// highlight bar stands out on the panels and among a window's or a list's rows.
TEST(TermColour, MonochromeLooksKeepTheBarApart) {
  struct Row {
    uint8_t attr;
    bool bold, reverse;
  };
  const Row rows[] = {
      {0x07, false, false},  // the screen
      {0x0F, true, false},   // bright text on it
      {0x1E, true, false},   // a directory on the panel
      {0x17, false, false},  // a file on the panel
      {0x6E, true, true},    // the highlight bar
      {0x6F, true, true},    // the bar on a marked file
      {0x7F, false, true},   // a window's frame
      {0x70, false, true},   // a window's text
      {0x30, false, true},   // a list row
      {0x31, false, true},   // the panel's frame
      {0x4E, false, true},   // the picker's bar: reverse on its plain list
  };
  for (const Row& r : rows) {
    console::CellLook look = console::LookOf(r.attr, console::SchemeFor(0, 0));
    EXPECT_EQ(look.bold, r.bold) << int(r.attr);
    EXPECT_EQ(look.reverse, r.reverse) << int(r.attr);
  }
}

TEST(TermColour, NoColorIsAnyValueButEmpty) {
  EXPECT_TRUE(console::ColoursWanted(nullptr));
  EXPECT_TRUE(console::ColoursWanted(""));
  EXPECT_FALSE(console::ColoursWanted("1"));
  EXPECT_FALSE(console::ColoursWanted("0"));
}

TEST(TermColour, SgrForThePlainConsole) {
  EXPECT_EQ(console::SgrFor(0x1F, console::SchemeFor(256, 65536)), "\x1b[0;38;5;231;48;5;19m");
  EXPECT_EQ(console::SgrFor(0x1E, console::SchemeFor(16, 256)), "\x1b[0;93;44m");
  EXPECT_EQ(console::SgrFor(0x9E, console::SchemeFor(8, 64)), "\x1b[0;1;5;33;44m");
  EXPECT_EQ(console::SgrFor(0x70, console::SchemeFor(0, 0)), "\x1b[0;7m");
}

TEST(TermColour, PlainGlyphsForTerminalsWithoutUnicode) {
  EXPECT_EQ(console::PlainGlyph(U'\u2550'), U'-');  // double horizontal
  EXPECT_EQ(console::PlainGlyph(U'\u2551'), U'|');
  EXPECT_EQ(console::PlainGlyph(U'\u2554'), U'+');
  EXPECT_EQ(console::PlainGlyph(U'\u2591'), U'#');  // light shade
  EXPECT_EQ(console::PlainGlyph(U'a'), U'a');
  EXPECT_EQ(console::PlainGlyph(U'\u03B1'), U'?');
}

}  // namespace
