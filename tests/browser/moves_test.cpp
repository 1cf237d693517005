/*
 * Checks the panel's movement, jump, marking and name functions directly on panels built in
 * memory, without drive, screen or keys. The movement cases come from a table: each sets the top
 * line and cursor, runs one function with a page size and compares both afterwards. The jump and
 * mark tests carry one panel through several calls, so each step starts from what the last one
 * left. Line positions count from 1, while the lines themselves are indexed from 0.
 */
#include <gtest/gtest.h>

#include "browser/moves.h"
#include "platform/dos/dos.h"

namespace {

// File i is called F<i>.DAT and is 100 * i bytes long, so a sum of marked bytes tells which files
// are in it: the first three give 600.
panel::DirectoryPanel PanelOf(int count) {
  panel::DirectoryPanel p;
  for (int i = 1; i <= count; ++i) {
    p.lines.push_back(panel::FileLine("F" + std::to_string(i) + ".DAT", dos::kArchive, 100 * i, 0));
  }
  return p;
}

// The first top and cursor are the state before the call, the want values the state after it.
struct Move {
  const char* name;
  void (*run)(panel::DirectoryPanel&, int pageSize);
  int count, pageSize, top, cursor;
  int wantTop, wantCursor;
};

class Moves : public testing::TestWithParam<Move> {};

TEST_P(Moves, CursorAndTop) {
  const Move& m = GetParam();
  panel::DirectoryPanel p = PanelOf(m.count);
  p.topIndex = m.top;
  p.cursorIndex = m.cursor;
  m.run(p, m.pageSize);
  EXPECT_EQ(p.topIndex, m.wantTop);
  EXPECT_EQ(p.cursorIndex, m.wantCursor);
}

// CursorUp, ListHome and ColumnLeft need no page size. These wrappers take and ignore it, so that
// they fit the function pointer in Move.
void Up(panel::DirectoryPanel& p, int) {
  browser::CursorUp(p);
}
void Home(panel::DirectoryPanel& p, int) {
  browser::ListHome(p);
}
void Left(panel::DirectoryPanel& p, int) {
  browser::ColumnLeft(p);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Moves,
    testing::Values(Move{"DownInsidePage", browser::CursorDown, 50, 19, 1, 5, 1, 6},
                    Move{"DownScrollsOneLine", browser::CursorDown, 50, 19, 1, 19, 2, 20},
                    Move{"DownOnLastDoesNothing", browser::CursorDown, 50, 19, 32, 50, 32, 50},
                    Move{"UpOnFirstDoesNothing", Up, 50, 19, 1, 1, 1, 1},
                    Move{"UpScrolls", Up, 50, 19, 10, 10, 9, 9},
                    Move{"PageUpOnFirstDoesNothing", browser::PageUp, 50, 19, 1, 1, 1, 1},
                    Move{"PageUpStopsAtOne", browser::PageUp, 50, 19, 5, 10, 1, 1},
                    Move{"PageUpKeepsTopAbove", browser::PageUp, 50, 19, 20, 40, 20, 21},
                    Move{"PageDownOnLastDoesNothing", browser::PageDown, 50, 19, 32, 50, 32, 50},
                    Move{"PageDownStopsAtEnd", browser::PageDown, 50, 19, 20, 40, 32, 50},
                    Move{"PageDownFourColumns", browser::PageDown, 200, 76, 1, 1, 2, 77},
                    Move{"HomeFromDeep", Home, 50, 19, 20, 30, 1, 1},
                    Move{"EndTwoColumns", browser::ListEnd, 50, 38, 1, 1, 13, 50},
                    Move{"EndShortList", browser::ListEnd, 5, 19, 1, 1, 1, 5},
                    // Four columns of 19: Right from the first column moves 19 entries on.
                    Move{"RightOneColumn", browser::ColumnRight, 100, 76, 1, 3, 1, 22},
                    Move{"RightPastPageScrollsAColumn", browser::ColumnRight, 100, 76, 1, 70, 20,
                         89},
                    Move{"RightStopsAtEnd", browser::ColumnRight, 30, 76, 1, 20, 1, 30},
                    Move{"LeftOneColumn", Left, 100, 76, 1, 25, 1, 6},
                    Move{"LeftScrollsBack", Left, 100, 76, 20, 25, 1, 6},
                    Move{"LeftStopsAtOne", Left, 100, 76, 1, 5, 1, 1}),
    [](const testing::TestParamInfo<Move>& c) { return std::string(c.param.name); });

TEST(Jump, FindsTheFirstNameWithThePrefix) {
  panel::DirectoryPanel p;
  for (const char* n : {"AUTOEXEC.BAT", "CONFIG.SYS", "COMMAND.COM", "README"}) {
    p.lines.push_back(panel::FileLine(n, dos::kArchive, 1, 0));
  }
  EXPECT_TRUE(browser::JumpTo(p, "CO", 19));
  EXPECT_EQ(p.cursorIndex, 2);
  EXPECT_TRUE(browser::JumpTo(p, "COM", 19));
  EXPECT_EQ(p.cursorIndex, 3);
  EXPECT_FALSE(browser::JumpTo(p, "COX", 19));
  EXPECT_EQ(p.cursorIndex, 3);
  // A name without extension ends in a point.
  EXPECT_TRUE(browser::JumpTo(p, "README.", 19));
  EXPECT_EQ(p.cursorIndex, 4);
  EXPECT_TRUE(browser::JumpTo(p, "", 19));
  EXPECT_EQ(p.cursorIndex, 1);
}

TEST(Jump, BringsTheFoundEntryOntoThePage) {
  panel::DirectoryPanel p = PanelOf(60);
  // The point ends the name, so the text fits F45.DAT alone. Going down, the entry becomes the
  // page's last line, 45 - 19 + 1 = 27; going up, as for F3, it becomes the first.
  EXPECT_TRUE(browser::JumpTo(p, "F45.", 19));
  EXPECT_EQ(p.cursorIndex, 45);
  EXPECT_EQ(p.topIndex, 27);
  EXPECT_TRUE(browser::JumpTo(p, "F3.", 19));
  EXPECT_EQ(p.topIndex, 3);
}

// Each ToggleMark also steps the cursor down, so three calls mark three lines. Taking off mark 1
// lowers the later numbers by one, and the sum falls from 600 to 500.
TEST(Marks, UnmarkingRenumbersTheLaterMarks) {
  panel::DirectoryPanel p = PanelOf(4);                    // lengths 100, 200, 300, 400
  for (int i = 0; i < 3; ++i) browser::ToggleMark(p, 19);  // A, B, C
  EXPECT_EQ(p.markedCount, 3);
  EXPECT_EQ(p.markedBytes, 600);
  EXPECT_EQ(p.cursorIndex, 4);
  p.cursorIndex = 1;
  browser::ToggleMark(p, 19);  // A again
  EXPECT_FALSE(panel::IsMarked(p.lines[0]));
  // The number is written behind the 80 characters of a line, so unmarking has to cut it off
  // again.
  EXPECT_EQ(p.lines[0].size(), 80u);
  EXPECT_EQ(panel::MarkNumber(p.lines[1]), 1);
  EXPECT_EQ(panel::MarkNumber(p.lines[2]), 2);
  EXPECT_EQ(p.lines[2].substr(79), " 2");
  EXPECT_EQ(p.markedCount, 2);
  EXPECT_EQ(p.markedBytes, 500);
  EXPECT_EQ(p.lines[1][0], panel::kMarkChar);
  EXPECT_EQ(p.cursorIndex, 2);
}

// There is no line below to step to, so the cursor stays at 3 and does not run past the list.
TEST(Marks, TheLastLineKeepsTheCursor) {
  panel::DirectoryPanel p = PanelOf(3);
  p.cursorIndex = 3;
  browser::ToggleMark(p, 19);
  EXPECT_TRUE(panel::IsMarked(p.lines[2]));
  EXPECT_EQ(p.cursorIndex, 3);
}

// The lines are "..", SUB, F1, F2 and F3. F1 keeps its number 1, and MarkAll goes on from there in
// list order: SUB 2, F2 3, F3 4. It does not move the cursor, which ToggleMark left on 4.
TEST(Marks, GrayPlusSkipsParentAndGrayMinusClears) {
  panel::DirectoryPanel p = PanelOf(3);
  p.lines.insert(p.lines.begin(), panel::DirectoryLine("..", 0));
  p.lines.insert(p.lines.begin() + 1, panel::DirectoryLine("SUB", 0));
  p.cursorIndex = 3;
  browser::ToggleMark(p, 19);  // F1 first
  browser::MarkAll(p);
  EXPECT_FALSE(panel::IsMarked(p.lines[0]));
  EXPECT_EQ(panel::MarkNumber(p.lines[2]), 1);
  EXPECT_EQ(panel::MarkNumber(p.lines[1]), 2);  // SUB, in list order after the earlier mark
  EXPECT_EQ(panel::MarkNumber(p.lines[4]), 4);
  EXPECT_EQ(p.markedCount, 4);
  EXPECT_EQ(p.markedBytes, 600);  // the directory adds nothing
  EXPECT_EQ(p.cursorIndex, 4);
  browser::UnmarkAll(p);
  EXPECT_EQ(p.markedCount, 0);
  EXPECT_EQ(p.markedBytes, 0);
  for (const auto& line : p.lines) EXPECT_EQ(panel::MarkNumber(line), 0);
}

// A root keeps its closing backslash and other directories have none, so the child's name is
// joined without doubling it. The parent of a root is the root itself.
TEST(Directories, ParentAndChild) {
  EXPECT_EQ(browser::ParentDirectory("C:\\DOS"), "C:\\");
  EXPECT_EQ(browser::ParentDirectory("C:\\A\\B"), "C:\\A");
  EXPECT_EQ(browser::ParentDirectory("C:\\"), "C:\\");
  EXPECT_EQ(browser::ChildDirectory("C:\\", "DOS"), "C:\\DOS");
  EXPECT_EQ(browser::ChildDirectory("C:\\DOS", "SUB.X"), "C:\\DOS\\SUB.X");
}

// Besides the known extensions, A or R with two digits counts, as in A01 and R00. The letter alone
// is not enough (AVI, RTF, ASM), nor is one digit (R0), and a bare "ZIP" has no extension. Case
// does not matter.
TEST(Archives, NamesTheReaderTakes) {
  for (const char* yes : {"DATA.A01", "FILE.R00", "X.ZIP", "X.RAR", "X.ARC", "X.ARJ", "x.arj"}) {
    EXPECT_TRUE(browser::IsArchiveName(yes)) << yes;
  }
  for (const char* no :
       {"README.TXT", "X.EXE", "ARJ", "ZIP", "SONG.AVI", "NOTES.RTF", "NOTES.ASM", "X.R0"}) {
    EXPECT_FALSE(browser::IsArchiveName(no)) << no;
  }
}

}  // namespace
