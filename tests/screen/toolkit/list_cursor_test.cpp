/*
 * Checks the arithmetic that moves a cursor through a scrolled list; it works on plain numbers, so
 * no screen is needed. A ListPaging describes the list and a ListCursor holds the selected entry
 * and the first visible one, both counted from 1. The rows of one table each send keys through
 * MoveListCursor and compare cursor and top; ClampListCursor and ShowListCursor have tests of
 * their own.
 */
#include "screen/toolkit/list_cursor.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using toolkit::ListCursor;
using toolkit::ListPaging;

// Thirty entries on a page of ten (top .. top + 9), paged by nine.
constexpr ListPaging kList{.count = 30, .span = 9, .step = 9};
// Differs from kList only when End is pressed on the last entry: from top 15 this one moves to 21,
// while kList stays at 15.
constexpr ListPaging kAligning{.count = 30, .span = 9, .step = 9, .endAlwaysAligns = true};
// The extension editor's: 23 rows, the empty row after the last line selectable.
constexpr ListPaging kTable{
    .count = 30, .span = 22, .step = 22, .rowAfterLast = true, .endAlwaysAligns = true};
constexpr ListPaging kEmpty{.count = 0, .span = 9, .step = 9};
// No step is given, and the page keys are then refused.
constexpr ListPaging kForm{.count = 5, .span = 5};

// One row of the table. The value of taken is expected from each key in the row, and a key that is
// stopped at the edge still counts as taken.
struct Move {
  const char* name;
  ListPaging paging;
  ListCursor from;
  std::vector<keys::Code> keys;
  ListCursor want;
  bool taken = true;
};

class Moves : public testing::TestWithParam<Move> {};

TEST_P(Moves, CursorAndTop) {
  const Move& m = GetParam();
  ListCursor at = m.from;
  // The keys act on the same cursor one after another, so want describes the state after the last.
  for (keys::Code k : m.keys) EXPECT_EQ(toolkit::MoveListCursor(at, k, m.paging), m.taken);
  EXPECT_EQ(at.cursor, m.want.cursor);
  EXPECT_EQ(at.top, m.want.top);
}

// PgDn from 25 would reach 34, is held at 30 and puts the top at 30 - 9 = 21. PgUp from 25 reaches
// 16: a top of 14 still shows it and stays, a top of 21 does not and becomes 16. With rowAfterLast
// the end is 31, so the top is 31 - 22 = 9. With endAlwaysAligns, End on an empty list sets the
// cursor to 0, not 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, Moves,
    testing::Values(
        Move{"DownInsideThePage", kList, {1, 1}, {keys::kDown}, {2, 1}},
        Move{"DownPastThePageScrollsOneRow", kList, {10, 1}, {keys::kDown}, {11, 2}},
        Move{"DownOnTheLastStops", kList, {30, 21}, {keys::kDown}, {30, 21}},
        Move{"UpAboveTheTopScrollsOneRow", kList, {5, 5}, {keys::kUp}, {4, 4}},
        Move{"UpOnTheFirstStops", kList, {1, 1}, {keys::kUp}, {1, 1}},
        Move{"PageDownInsideThePage", kList, {1, 1}, {keys::kPgDn}, {10, 1}},
        Move{"PageDownStopsAtTheLast", kList, {25, 20}, {keys::kPgDn}, {30, 21}},
        // A page made shorter left the cursor below it: PgDn on the last shows it again.
        Move{"PageDownOnTheLastBringsItUp", kList, {30, 5}, {keys::kPgDn}, {30, 21}},
        Move{"PageUpKeepsATopAboveIt", kList, {25, 14}, {keys::kPgUp}, {16, 14}},
        Move{"PageUpTakesTheTopAlong", kList, {25, 21}, {keys::kPgUp}, {16, 16}},
        Move{"PageUpStopsAtTheFirst", kList, {5, 3}, {keys::kPgUp}, {1, 1}},
        Move{"Home", kList, {25, 20}, {keys::kHome}, {1, 1}},
        Move{"End", kList, {3, 1}, {keys::kEnd}, {30, 21}},
        Move{"EndOnTheLastKeepsTheTop", kList, {30, 15}, {keys::kEnd}, {30, 15}},
        Move{"EndOnTheLastAligns", kAligning, {30, 15}, {keys::kEnd}, {30, 21}},
        Move{"EndOnTheRowAfterTheLast", kTable, {1, 1}, {keys::kEnd}, {31, 9}},
        Move{"DownOntoTheRowAfterTheLast", kTable, {30, 9}, {keys::kDown, keys::kDown}, {31, 9}},
        Move{"EmptyListStaysOnOne", kEmpty, {1, 1}, {keys::kDown, keys::kPgDn, keys::kEnd}, {1, 1}},
        Move{"EmptyListEndAlignsToNothing",
             ListPaging{.span = 9, .step = 9, .endAlwaysAligns = true},
             {1, 1},
             {keys::kEnd},
             {0, 1}},
        Move{"FormTakesNoPageKeys", kForm, {3, 1}, {keys::kPgUp, keys::kPgDn}, {3, 1}, false},
        Move{"FormEnd", kForm, {2, 1}, {keys::kEnd}, {5, 1}},
        Move{"OtherKeysAreNotTaken", kList, {3, 1}, {keys::kEnter, keys::kLeft}, {3, 1}, false}),
    [](const testing::TestParamInfo<Move>& c) { return std::string(c.param.name); });

TEST(ListCursor, ClampKeepsTheCursorOnAnEntryAndTheTopNotBelowIt) {
  ListCursor at{28, 25};
  // The cursor drops from 28 to the last entry, 20, and the top only follows it to 20; it is not
  // moved back to 11 to fill the page.
  toolkit::ClampListCursor(at, {.count = 20, .span = 9});
  EXPECT_EQ(at.cursor, 20);
  EXPECT_EQ(at.top, 20);
  // Without entries the cursor still rests on 1, so a caller must check the count before using it
  // as an entry.
  toolkit::ClampListCursor(at, {.count = 0, .span = 9});
  EXPECT_EQ(at.cursor, 1);
  EXPECT_EQ(at.top, 1);
}

// With a span of 9, entry 25 needs a top of at least 25 - 9 = 16. Entry 3 lies above that and
// becomes the top itself, and entry 8 is within 3-12, so nothing moves.
TEST(ListCursor, ShowMovesTheTopAsLittleAsShowsTheCursor) {
  ListCursor at{25, 1};
  toolkit::ShowListCursor(at, kList);
  EXPECT_EQ(at.top, 16);
  at.cursor = 3;
  toolkit::ShowListCursor(at, kList);
  EXPECT_EQ(at.top, 3);
  at.cursor = 8;
  toolkit::ShowListCursor(at, kList);
  EXPECT_EQ(at.top, 3);
}

}  // namespace
