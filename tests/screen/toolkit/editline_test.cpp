/*
 * Runs toolkit::EditLine and toolkit::PromptLine on a headless screen filled with a known pattern,
 * so that text, colours and cursor can be checked cell by cell. A test places the cursor, queues
 * its keys and then makes the call, which reads the queue until a key ends the edit. The onWait
 * hook runs as each key is waited for and so sees the field while it is still open. After the call
 * the tests compare the return value, the string, the keys left over and the cursor, which shows
 * the editing position.
 */
#include <gtest/gtest.h>

#include <string>

#include "screen/toolkit/editline.h"
#include "screen/toolkit/toolkit.h"
#include "screen_fixture.h"
#include "text/text.h"

namespace {

using Editor = tktest::PatternedScreen;

// The low four bits are the foreground and the high four the background: yellow on brown.
constexpr uint8_t kHighlight = 0x6E;

TEST_F(Editor, DrawsThePaddedFieldInHighlightWithTheCursorAfterTheText) {
  console::GotoXY(10, 5);
  std::string text = "abc";
  bool shownWhileEditing = false;
  screen.onWait = [&] {
    shownWhileEditing = screen.CursorShown();
    // The field covers columns 10-15. Columns 9 and 16 must still hold the pattern, which shows
    // that the padding stops exactly at the field's ends.
    EXPECT_EQ(screen.Text(9, 5, 8), std::string(1, static_cast<char>(PatternChar(9, 5))) +
                                        "abc   " + static_cast<char>(PatternChar(16, 5)));
    for (int x = 10; x <= 15; ++x) EXPECT_EQ(screen.AttrAt(x, 5), kHighlight) << x;
    // Three characters from column 10 end at column 12, so the next one would go to 13.
    EXPECT_EQ(screen.CursorX(), 13);
    EXPECT_EQ(screen.CursorY(), 5);
  };
  screen.PushKey(keys::kEnter);
  EXPECT_TRUE(toolkit::EditLine(0, 6, text));
  // Stays false if the hook never ran, so this also guards the expectations inside it.
  EXPECT_TRUE(shownWhileEditing);
  EXPECT_FALSE(console::CursorVisible());
  // EditLine leaves its own colours set; a caller that writes next has to choose colours again.
  EXPECT_EQ(console::TextAttr(), kHighlight);
  EXPECT_EQ(text, "abc");
}

TEST_F(Editor, TextLongerThanTheFieldIsCutBeforeTheFirstDraw) {
  console::GotoXY(1, 1);
  std::string text = "abcdefgh";
  std::string firstDraw;
  // Esc is the only key queued, so there is a single wait and this is the screen before any key
  // was handled.
  screen.onWait = [&] { firstDraw = screen.Text(1, 1, 8); };
  screen.PushKey(keys::kEsc);
  EXPECT_FALSE(toolkit::EditLine(0, 5, text));
  EXPECT_EQ(text, "abcde");  // in place even on Esc
  EXPECT_EQ(firstDraw.substr(0, 5), "abcde");
  // Index 5 is column 6, the first cell after the five-cell field.
  EXPECT_EQ(firstDraw[5], static_cast<char>(PatternChar(6, 1)));
}

TEST_F(Editor, UpErasesAndEscKeepsTheErasedText) {
  console::GotoXY(1, 1);
  std::string text = "ime";
  screen.PushKeys({keys::kUp, keys::kEsc});
  EXPECT_FALSE(toolkit::EditLine(0, 10, text));
  EXPECT_EQ(text, "");
  EXPECT_EQ(screen.Text(1, 1, 10), std::string(10, ' '));
  EXPECT_EQ(console::WhereX(), 1);
}

TEST_F(Editor, BackspaceOnAnEmptyFieldEndsOnlyInModeOne) {
  std::string text;
  screen.PushKeys({keys::kBackspace, keys::kEnter});
  EXPECT_TRUE(toolkit::EditLine(0, 8, text));
  EXPECT_EQ(screen.PendingKeys(), 0u);  // mode 0 went on to the Enter

  text = "ab";
  // The first two remove b and a, and the third finds the field empty. Had mode 1 read on, it
  // would have taken the Esc and returned false.
  screen.PushKeys({keys::kBackspace, keys::kBackspace, keys::kBackspace, keys::kEsc});
  EXPECT_TRUE(toolkit::EditLine(1, 8, text));
  EXPECT_EQ(text, "");
  EXPECT_EQ(screen.PendingKeys(), 1u);  // mode 1 ended at the third Backspace
}

TEST_F(Editor, AFieldOneShortTakesTheLastCharacterAndKeepsTheCursorOnTheLastCell) {
  console::GotoXY(20, 3);
  std::string text = "abcd";
  int cursorAfterTyping = 0;
  int waits = 0;
  screen.onWait = [&] {
    // The first wait comes before any key, so the second shows the state after x. Five characters
    // from column 20 would put the cursor on 25, but it is held on 24, the last cell.
    if (++waits == 2) cursorAfterTyping = screen.CursorX();
  };
  screen.PushText("xy");
  screen.PushKey(keys::kEnter);
  EXPECT_TRUE(toolkit::EditLine(0, 5, text));
  EXPECT_EQ(text, "abcdx");  // y found the field full
  EXPECT_EQ(cursorAfterTyping, 24);
  EXPECT_EQ(console::WhereX(), 24);
  EXPECT_EQ(screen.Text(20, 3, 5), "abcdx");
}

// One row of the key table. Position p counts from 1, so after "aa" it is 3, one past the text; in
// a full field it stops at maxLength, as with "abcde" in five cells, where it is 5.
struct KeyCase {
  const char* name;
  std::string text;
  uint8_t maxLength;
  std::vector<keys::Code> keys;  // Enter follows
  std::string result;
  int p;  // editing position at the end
};

TEST_F(Editor, KeysActOnTextAndPosition) {
  using namespace keys;
  const auto a = keys::KeyForChar('a'), x = keys::KeyForChar('X');
  // Editing starts after the text: in "left then insert" two Lefts go from 4 to 2, X lands before
  // b and the position becomes 3. The low byte alone does not decide what a key is: 0x00E0 is
  // typed as a letter, while 0x4BE0 and 0x47E0 only move the cursor.
  const KeyCase cases[] = {
      {"typing appends", "", 10, {a, a}, "aa", 3},
      {"left then insert", "abc", 10, {kLeft, kLeft, x}, "aXbc", 3},
      {"left stops at 1", "ab", 10, {kLeft, kLeft, kLeft, x}, "Xab", 2},
      {"right stops after the text", "ab", 10, {kHome, kRight, kRight, kRight, x}, "abX", 4},
      {"right stops at maxLength",
       "abcde",
       5,
       {kHome, kRight, kRight, kRight, kRight, kRight},
       "abcde",
       5},
      {"home", "abc", 10, {kHome, x}, "Xabc", 2},
      {"end", "abc", 10, {kHome, kEnd}, "abc", 4},
      {"end of a full field is its last cell", "abcde", 5, {kHome, kEnd}, "abcde", 5},
      {"full field ignores characters", "abcde", 5, {kHome, x}, "abcde", 1},
      {"backspace removes before the cursor", "abc", 10, {kLeft, kBackspace}, "ac", 2},
      {"backspace at the start", "abc", 10, {kHome, kBackspace}, "abc", 1},
      {"del removes under the cursor", "abc", 10, {kHome, kDel}, "bc", 1},
      {"del at the end", "abc", 10, {kDel}, "abc", 4},
      {"del on the last character", "abc", 10, {kLeft, kDel}, "ab", 3},
      {"up erases", "abc", 10, {kUp, x}, "X", 2},
      {"keys without a character",
       "ab",
       10,
       {kF1, kPgUp, kDown, kIns, Alt('X'), kCtrlLeft},
       "ab",
       3},
      {"control codes", "ab", 10, {kTab, kCtrlEnter, kCtrlBackspace}, "ab", 3},
      {"cp437 letters", "", 10, {0x0087, 0x00E0}, "\x87\xE0", 3},
      {"grey arrows", "abc", 10, {0x4BE0, 0x47E0, x}, "Xabc", 2},
  };
  // The pattern is not restored between rows; each call draws its whole field over the one before.
  for (const auto& c : cases) {
    console::GotoXY(11, 7);
    std::string text = c.text;
    for (auto k : c.keys) screen.PushKey(k);
    // Ends the edit and leaves the queue empty for the next row.
    screen.PushKey(kEnter);
    EXPECT_TRUE(toolkit::EditLine(0, c.maxLength, text)) << c.name;
    EXPECT_EQ(text, c.result) << c.name;
    EXPECT_EQ(console::WhereX(), 11 + c.p - 1) << c.name;
    // The padding proves that cells freed by a deletion are blanked: "bc" must be followed by
    // eight spaces.
    EXPECT_EQ(screen.Text(11, 7, c.maxLength), text::SpacePaddedRight(c.result, c.maxLength))
        << c.name;
  }
}

TEST_F(Editor, AFieldPastColumn80GoesOnInTheNextRow) {
  console::GotoXY(75, 3);
  std::string text = "abcdefgh";
  screen.PushKey(keys::kEnter);
  EXPECT_TRUE(toolkit::EditLine(0, 10, text));
  EXPECT_EQ(screen.Text(75, 3, 6), "abcdef");
  // Columns 75-80 take six of the ten cells and the other four go to columns 1-4 of row 4, so
  // column 5 keeps the pattern.
  EXPECT_EQ(screen.Text(1, 4, 5), "gh  " + std::string(1, static_cast<char>(PatternChar(5, 4))));
  EXPECT_EQ(console::WhereX(), 3);  // 75 + 9 - 81
  EXPECT_EQ(console::WhereY(), 4);
}

TEST_F(Editor, WorksInTheCallersWindow) {
  // Cursor positions count from the window's corner: (3, 2) in here is screen cell (13, 6).
  console::Window(11, 5, 40, 10);
  console::GotoXY(3, 2);
  std::string text = "ab";
  screen.PushKeys({keys::KeyForChar('c'), keys::kEnter});
  EXPECT_TRUE(toolkit::EditLine(0, 4, text));
  EXPECT_EQ(screen.Text(13, 6, 4), "abc ");
  // Still relative to the window: column 3 plus the three characters.
  EXPECT_EQ(console::WhereX(), 6);
  EXPECT_EQ(console::WhereY(), 2);
}

using Prompt = tktest::PatternedScreen;

TEST_F(Prompt, BoxPromptAndFieldStandWhereTheLengthsPutThem) {
  std::string value = "STARO";
  int waits = 0;
  screen.onWait = [&] {
    // Only the first wait shows the untouched value; by the second one the X has been typed.
    if (++waits > 1) return;
    // Inside the frame are a blank, 16 characters of prompt, 30 cells of field and a blank: 48
    // columns, centred on 16-63 with the sides at 15 and 64.
    EXPECT_EQ(screen.CharAt(15, 11), 0xC9);
    EXPECT_EQ(screen.CharAt(64, 11), 0xBB);
    EXPECT_EQ(screen.CharAt(15, 12), 0xBA);
    EXPECT_EQ(screen.CharAt(64, 12), 0xBA);
    EXPECT_EQ(screen.Text(16, 12, 48), " Unesi novo ime: STARO" + std::string(26, ' '));
    EXPECT_EQ(screen.AttrAt(32, 12), 0x70);
    EXPECT_EQ(screen.AttrAt(33, 12), kHighlight);
    EXPECT_EQ(screen.AttrAt(62, 12), kHighlight);
    EXPECT_EQ(screen.AttrAt(63, 12), 0x7F);  // blank interior, cleared in the window colours
    // The field starts at column 33 and the value has five characters.
    EXPECT_EQ(screen.CursorX(), 38);
    EXPECT_EQ(screen.CursorY(), 12);
    EXPECT_TRUE(screen.CursorShown());
  };
  // The carriage return ends the edit as Enter does.
  screen.PushText("X\r");
  EXPECT_TRUE(toolkit::PromptLine("Unesi novo ime: ", 30, value));
  EXPECT_EQ(value, "STAROX");
  auto w = console::CurrentWindow();  // left on the box's interior
  EXPECT_EQ(w.x1, 16);
  EXPECT_EQ(w.x2, 63);
  EXPECT_EQ(w.y1, 12);
  EXPECT_EQ(w.y2, 12);
}

// Unlike EditLine, which edits the caller's string in place even when Esc ends it, PromptLine must
// not let the erasing and the typed letter reach the value.
TEST_F(Prompt, EscLeavesTheValueAsItWas) {
  std::string value = "STARO";
  screen.PushKeys({keys::kUp, keys::KeyForChar('n'), keys::kEsc});
  EXPECT_FALSE(toolkit::PromptLine("Unesi novo ime: ", 30, value));
  EXPECT_EQ(value, "STARO");
}

TEST_F(Prompt, APromptAndFieldTooLongForOneRowTakeMoreRows) {
  // 40 + 60 characters: the box spans columns 4-77 and two rows, and nothing scrolls.
  const std::string prompt(40, 'p');
  std::string value(60, 'v');
  screen.PushKey(keys::kEnter);
  EXPECT_TRUE(toolkit::PromptLine(prompt, 60, value));
  EXPECT_EQ(screen.CharAt(3, 11), 0xC9);
  EXPECT_EQ(screen.CharAt(78, 11), 0xBB);
  EXPECT_EQ(screen.CharAt(3, 14), 0xC8);
  // The interior is 74 wide: a blank, the 40 of the prompt and 33 of the value fill the first row,
  // and the other 27 go on in the second.
  EXPECT_EQ(screen.Text(4, 12, 74), " " + prompt + std::string(33, 'v'));
  EXPECT_EQ(screen.Text(4, 13, 74), std::string(27, 'v') + std::string(47, ' '));
  EXPECT_EQ(console::WhereX(), 28);  // after the last character of the field
  EXPECT_EQ(console::WhereY(), 2);
}

}  // namespace
