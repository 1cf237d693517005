#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "screen/toolkit/toolkit.h"
#include "screen_fixture.h"

namespace {

// What a box showed while it waited for its key, and which cells it gave back.
struct BoxView {
  std::string row11, row12, row13;
  console::WindowRect window;
  // Bounds of the cells put back on leaving (everything was scribbled over meanwhile).
  int savedX1 = 99, savedY1 = 99, savedX2 = 0, savedY2 = 0;
};

class Box : public tktest::PatternedScreen {
 protected:
  // Shows the message; while it waits, notes the screen and scribbles over all of it,
  // so that what the box restores shows as the pattern again.
  BoxView Show(const std::string& text) {
    BoxView view;
    screen.onWait = [&] {
      view.row11 = screen.RowText(11);
      view.row12 = screen.RowText(12);
      view.row13 = screen.RowText(13);
      view.window = console::CurrentWindow();
      std::fill_n(console::VideoMemory(), console::kVideoBytes, '#');
    };
    screen.PushKey(keys::kEnter);
    toolkit::ShowMessage(text);
    screen.onWait = nullptr;
    for (int y = 1; y <= 25; ++y) {
      for (int x = 1; x <= 80; ++x) {
        if (screen.CharAt(x, y) == '#') continue;
        EXPECT_EQ(screen.CharAt(x, y), PatternChar(x, y)) << x << "," << y;
        view.savedX1 = std::min(view.savedX1, x);
        view.savedY1 = std::min(view.savedY1, y);
        view.savedX2 = std::max(view.savedX2, x);
        view.savedY2 = std::max(view.savedY2, y);
      }
    }
    return view;
  }

  static int First(const std::string& row, char ch) { return static_cast<int>(row.find(ch)) + 1; }
  static int Last(const std::string& row, char ch) { return static_cast<int>(row.rfind(ch)) + 1; }
};

struct GeometryCase {
  size_t length;
  int interiorFrom, interiorTo;  // row 12
  int frameLeft, frameRight;     // columns of the frame
  int savedFrom, savedTo;        // columns of the saved rectangle, rows 10-18
};

TEST_F(Box, GeometryFollowsTheTextLength) {
  const GeometryCase cases[] = {
      {40, 19, 60, 18, 61, 14, 65},  // "GRESKA!!! Ne mogu naci HELP datoteku...."
      {0, 39, 40, 38, 41, 34, 45},   // the empty message
      {67, 6, 74, 5, 75, 1, 79},
      {71, 4, 76, 3, 77, 1, 80},
  };
  for (const auto& c : cases) {
    SetUp();
    std::string text(c.length, 'x');
    if (c.length == 40) text = "GRESKA!!! Ne mogu naci HELP datoteku....";
    BoxView v = Show(text);
    SCOPED_TRACE(c.length);
    EXPECT_EQ(First(v.row11, '\xC9'), c.frameLeft);
    EXPECT_EQ(First(v.row11, '\xBB'), c.frameRight);
    EXPECT_EQ(First(v.row12, '\xBA'), c.frameLeft);
    EXPECT_EQ(Last(v.row12, '\xBA'), c.frameRight);
    EXPECT_EQ(First(v.row13, '\xC8'), c.frameLeft);
    EXPECT_EQ(v.row12.substr(c.interiorFrom - 1, c.length + 2), " " + text + " ");
    EXPECT_EQ(v.window.x1, c.interiorFrom);
    EXPECT_EQ(v.window.x2, c.interiorTo);
    EXPECT_EQ(v.window.y1, 12);
    EXPECT_EQ(v.window.y2, 12);
    EXPECT_EQ(v.savedX1, c.savedFrom);
    EXPECT_EQ(v.savedX2, c.savedTo);
    EXPECT_EQ(v.savedY1, 10);
    EXPECT_EQ(v.savedY2, 18);
  }
}

TEST_F(Box, MarginOfTheLongestLineReachesColumns1To79) {
  screen.onWait = [&] {
    EXPECT_EQ(screen.Text(1, 10, 79), std::string(79, ' '));
    EXPECT_NE(screen.CharAt(80, 10), ' ');
    EXPECT_EQ(screen.AttrAt(1, 10), 0x7F);
    EXPECT_EQ(screen.AttrAt(5, 12), 0x70);  // the text: black on light grey
  };
  screen.PushKey(keys::kEsc);
  toolkit::ShowMessage(std::string(71, 'x'));
}

TEST_F(Box, ScreenWindowAndColoursComeBack) {
  toolkit::DrawFramedWindow(5, 3, 30, 8);  // the caller's own dialog
  std::vector<uint8_t> dialog(console::VideoMemory(),
                              console::VideoMemory() + console::kVideoBytes);
  console::SetTextAttr(0x1E);
  screen.PushKey(keys::kF1);  // an extended key closes it as well
  toolkit::ShowMessage("GRESKA!!! Ne mogu naci HELP datoteku....");
  EXPECT_TRUE(std::equal(dialog.begin(), dialog.end(), console::VideoMemory()));
  auto w = console::CurrentWindow();
  EXPECT_EQ(w.x1, 5);
  EXPECT_EQ(w.y1, 3);
  EXPECT_EQ(w.x2, 34);
  EXPECT_EQ(w.y2, 10);
  EXPECT_EQ(console::TextAttr(), 0x07);
  EXPECT_EQ(screen.PendingKeys(), 0u);
}

TEST_F(Box, ANoticeStaysWhileItsWorkRunsAndTakesNoKey) {
  std::string row12;
  screen.PushKey(keys::kEnter);
  toolkit::ShowWhile("Katalog mijenja drugi program. Cekam...",
                     [&] { row12 = screen.RowText(12); });
  EXPECT_NE(row12.find(" Katalog mijenja drugi program. Cekam... "), std::string::npos) << row12;
  EXPECT_EQ(screen.PendingKeys(), 1u);
  EXPECT_TRUE(ChangedCells().empty());
}

TEST_F(Box, MessageTakesExactlyOneKey) {
  screen.PushKeys({keys::kLeft, keys::kEnter});
  toolkit::ShowMessage("OPREZ!!!");
  EXPECT_EQ(screen.PendingKeys(), 1u);
  EXPECT_TRUE(ChangedCells().empty());
}

TEST_F(Box, LongerTextsBreakIntoLinesThatStayOnTheScreen) {
  // 122 characters: the words up to the 71st on the first line, the rest below.
  const std::string first =
      "OPREZ!!! Disketa nosi oznaku" + std::string(17, '.') + " koja se ne slaze s imenom";
  const std::string second = "DUGO IME DISKA Zelis li promijeniti oznaku? (D/N)";
  ASSERT_EQ(first.size(), 71u);
  std::vector<std::string> rows;
  screen.onWait = [&] {
    for (int y = 10; y <= 16; ++y) rows.push_back(screen.RowText(y));
  };
  screen.PushText("n");
  EXPECT_FALSE(toolkit::AskYesNo(first + " " + second));
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[1].substr(2, 75), "\xC9" + std::string(73, '\xCD') + "\xBB");  // row 11
  EXPECT_EQ(rows[2].substr(3, 73), " " + first + std::string(72 - first.size(), ' '));
  EXPECT_EQ(rows[3].substr(3, 73), " " + second + std::string(72 - second.size(), ' '));
  EXPECT_EQ(rows[4].substr(2, 75), "\xC8" + std::string(73, '\xCD') + "\xBC");  // row 14
  EXPECT_TRUE(ChangedCells().empty());
}

TEST_F(Box, AWordLongerThanALineIsCut) {
  std::vector<std::string> rows;
  screen.onWait = [&] {
    for (int y = 12; y <= 14; ++y) rows.push_back(screen.RowText(y));
  };
  screen.PushKey(keys::kEnter);
  toolkit::ShowMessage(std::string(71, 'a') + std::string(9, 'b'));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].substr(3, 73), " " + std::string(71, 'a') + " ");
  EXPECT_EQ(rows[1].substr(3, 73), " " + std::string(9, 'b') + std::string(63, ' '));
  EXPECT_EQ(rows[2][2], '\xC8');
}

struct AnswerCase {
  const char* keys;
  bool yes;
  size_t left;  // keys not read
};

TEST_F(Box, QuestionTakesOnlyDOrNInEitherCase) {
  const AnswerCase cases[] = {
      {"D", true, 0},
      {"d", true, 0},
      {"N", false, 0},
      {"n", false, 0},
      {"\x1b\ryYxjDN", true, 1},  // Esc, Enter, Y, y, x, j are passed over
      {"a1 nD", false, 1},
  };
  for (const auto& c : cases) {
    SetUp();
    screen.PushText(c.keys);
    EXPECT_EQ(toolkit::AskYesNo("Da probam ponovo? (D/N): "), c.yes) << c.keys;
    EXPECT_EQ(screen.PendingKeys(), c.left) << c.keys;
    EXPECT_TRUE(ChangedCells().empty()) << c.keys;
    while (screen.PendingKeys() > 0) console::ReadKey();
  }
}

TEST_F(Box, QuestionIgnoresKeysWithoutACharacter) {
  // Alt+D and Alt+N carry the letters' scan codes but no character.
  screen.PushKeys({keys::Alt('D'), keys::Alt('N'), keys::kEsc, keys::kF10});
  EXPECT_THROW(toolkit::AskYesNo("Obrisati? (D/N)"), console::ScriptExhausted);
}

}  // namespace
