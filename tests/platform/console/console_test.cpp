#include "platform/console/console.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/console/headless.h"

namespace {

TEST(Console, WritesWrapAndScrollInsideTheWindow) {
  console::HeadlessBackend screen;
  console::Window(11, 3, 15, 4);
  console::SetTextAttr(0x1E);
  console::Write("abcdefghijkl");
  // Five columns, two rows: "abcde" scrolled away, "fghij" on top, "kl" below.
  EXPECT_EQ(screen.Text(11, 3, 5), "fghij");
  EXPECT_EQ(screen.Text(11, 4, 5), "kl   ");
  EXPECT_EQ(screen.AttrAt(11, 3), 0x1E);
  EXPECT_EQ(screen.Text(10, 3, 1), " ");  // nothing outside the window
  EXPECT_EQ(console::WhereX(), 3);
  EXPECT_EQ(console::WhereY(), 2);
}

// The DOS console's own write, for the program's line structure.
TEST(Console, ControlCodesActInWriteCharAndOthersAreGlyphs) {
  console::HeadlessBackend screen;
  for (char c : std::string("abc\rd\x08\x08X\x01")) console::WriteChar(static_cast<uint8_t>(c));
  // CR back to column 1, d over a, two backspaces stop at column 1, X over d.
  EXPECT_EQ(screen.Text(1, 1, 3),
            "X\x01"
            "c");
  console::WriteChar('\n');
  EXPECT_EQ(console::WhereY(), 2);
  EXPECT_EQ(console::WhereX(), 3);
  console::WriteChar('\a');
  ASSERT_EQ(screen.Tones().size(), 1u);
}

// Texts are names, labels and descriptions as often as the program's own words: no byte of
// them moves the cursor or rings.
TEST(Console, WrittenTextShowsEveryByteAsItsGlyph) {
  console::HeadlessBackend screen;
  const std::string data = "a\a\b\r\n\x1b[2Jz";
  console::GotoXY(5, 3);
  console::Write(data);
  EXPECT_EQ(screen.Text(5, 3, static_cast<int>(data.size())), data);
  EXPECT_EQ(console::WhereX(), 5 + static_cast<int>(data.size()));
  EXPECT_EQ(console::WhereY(), 3);
  EXPECT_TRUE(screen.Tones().empty());
}

TEST(Console, ClearToEndOfLineUsesTheCurrentBackground) {
  console::HeadlessBackend screen;
  console::Window(5, 5, 20, 10);
  console::TextBackground(console::kBlue);
  console::GotoXY(3, 2);
  console::ClrEol();
  EXPECT_EQ(screen.AttrAt(6, 6), 0x07);
  EXPECT_EQ(screen.AttrAt(7, 6), 0x17);
  EXPECT_EQ(screen.AttrAt(20, 6), 0x17);
  EXPECT_EQ(screen.AttrAt(21, 6), 0x07);
}

TEST(Console, ExhaustedScriptThrowsInsteadOfHanging) {
  console::HeadlessBackend screen;
  screen.PushText("a");
  EXPECT_EQ(console::ReadKey(), 0x1E61);
  EXPECT_THROW(console::ReadKey(), console::ScriptExhausted);
  EXPECT_THROW(
      {
        for (;;) console::PollKey();
      },
      console::ScriptExhausted);
}

TEST(Console, PlainStreamAfterTheSession) {
  console::HeadlessBackend screen;
  console::EndFullScreen();
  console::TextColor(console::kRed);
  console::WriteLn("Bye");
  EXPECT_TRUE(screen.SessionEnded());
  EXPECT_EQ(screen.StreamText(), "Bye\r\n");
  EXPECT_EQ(screen.StreamAttrs()[0], 0x04);
}

}  // namespace
