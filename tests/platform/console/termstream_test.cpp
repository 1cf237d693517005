/*
 * Checks the exact bytes the plain console sends for DOS characters and attributes. Each test
 * makes its own console and collects the output in a string, so that escape sequences, glyphs and
 * line ends are compared as one stream. The console object carries its colour state and column
 * from call to call, so what a call sends depends on the calls before it.
 */
#include "platform/console/termstream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Write(console::PlainConsole& c, std::string_view text, uint8_t attr) {
  std::string out;
  for (char ch : text) console::PlainWrite(c, static_cast<uint8_t>(ch), attr, out);
  return out;
}

console::PlainConsole Console256() {
  return {console::SchemeFor(256, 65536), true, 0, -1, {}};
}

TEST(PlainConsole, ColoursOncePerChangeAndResetBeforeEachLineFeed) {
  console::PlainConsole c = Console256();
  // The low half of the attribute is the text colour and the high half the background: 0x1F is 15
  // (sent as 231) on 1 (sent as 19). B brings no sequence because the colours are unchanged.
  EXPECT_EQ(Write(c, "AB\r\n", 0x1F), "\x1b[0;38;5;231;48;5;19mAB\r\x1b[0m\n");
  EXPECT_EQ(Write(c, "C", 0x1F), "\x1b[0;38;5;231;48;5;19mC");
  std::string out;
  console::PlainReset(c, out);
  console::PlainReset(c, out);
  EXPECT_EQ(out, "\x1b[0m");
}

TEST(PlainConsole, CharactersAsUtf8OrPlainStandIns) {
  console::PlainConsole c = Console256();
  EXPECT_EQ(Write(c, "\xC9\xCD\xB0", 0x07), "\x1b[0;38;5;248;48;5;16m\u2554\u2550\u2591");
  c.unicode = false;
  EXPECT_EQ(Write(c, "\xC9\xCD\xB0", 0x07), "+-#");
}

// Without UTF-8 the frames are the terminal's line drawing when it has one (acsc maps
// each line-drawing name to the character the set shows it at).
TEST(PlainConsole, FramesInTheTerminalsLineDrawingWithoutUtf8) {
  console::PlainConsole c = Console256();
  c.unicode = false;
  c.lineDrawing = console::LineDrawingFor("lLqQxX", "<", ">");
  // The pair lL turns the corner 0xDA into L, put between the start and end strings; 0xB0 has no
  // pair here and falls back to '#'.
  EXPECT_EQ(Write(c, "\xDA\xCD\xBA\xB0", 0x07), "\x1b[0;38;5;248;48;5;16m<L><Q><X>#");
  c.lineDrawing = console::LineDrawingFor(nullptr, "<", ">");
  EXPECT_EQ(Write(c, "\xDA\xCD", 0x07), "+-");
}

TEST(PlainConsole, WrapsAtEightyColumnsLikeThePc) {
  console::PlainConsole c = Console256();
  std::string out = Write(c, std::string(81, 'x'), 0x07);
  EXPECT_EQ(out.find("\r\n"), out.find('x') + 80 + 4);  // after 80 x and the reset
  EXPECT_EQ(c.column, 1);
}

TEST(PlainConsole, ClearToEndOfLineInTheGivenColours) {
  console::PlainConsole c = Console256();
  std::string out;
  console::PlainClearEol(c, 0x10, out);
  EXPECT_EQ(out, "\x1b[0;38;5;16;48;5;19m\x1b[K");
}

TEST(PlainConsole, ControlBytesOfATextAreGlyphs) {
  console::PlainConsole c = Console256();
  std::string out;
  for (char ch : std::string("\a\b\r\n\x1b"))
    console::PlainWriteGlyph(c, static_cast<uint8_t>(ch), 0x07, out);
  EXPECT_EQ(out, "\x1b[0;38;5;248;48;5;16m\u2022\u25d8\u266a\u25d9\u2190");
  EXPECT_EQ(c.column, 5);
}

TEST(PlainConsole, BackspaceStopsAtTheLineStartAndBellRings) {
  console::PlainConsole c = Console256();
  // At column 0 the backspace is dropped, and the bell goes out without a colour sequence.
  EXPECT_EQ(Write(c, "\b\a", 0x07), "\a");
  EXPECT_EQ(Write(c, "a\b", 0x07), "\x1b[0;38;5;248;48;5;16ma\b");
}

}  // namespace
