/*
 * Checks what the file panel puts on a text screen. Hand-built panel lines go straight through the
 * cell, label and colour functions, or through the frame and list drawing, whose result is read
 * back from a headless console as characters and attribute bytes. Columns and rows count from 1.
 * The list tests share a fixture holding the screen, the panel and the input line, and each sets
 * the layout in the global configuration before it draws, because drawing takes the layout from
 * there.
 */
#include <gtest/gtest.h>

#include "browser/panel_draw.h"
#include "config/config.h"
#include "platform/console/headless.h"
#include "platform/dos/dos.h"
#include "support/large_fat_drive.h"
#include "support/scoped_env.h"
#include "text/text.h"

namespace {

// A packed DOS stamp, date in the upper word and time in the lower: 16 years after 1980, month 3,
// day 5, then hour 14 in the top five bits. The cells show it as 05-03-96 and 14h.
constexpr uint32_t kStamp = (16u << 9 | 3u << 5 | 5u) << 16 | (14u << 11);

// The description is the tail of a panel line, behind the fixed columns, so appending is enough to
// set it.
panel::PanelLine Described(panel::PanelLine line, const std::string& description) {
  return line + description;
}

// One expected cell. The wanted text includes its padding, so a change of column width fails just
// as a change of content does.
struct CellCase {
  uint8_t layout;
  bool directory;
  std::string want;
};

class Cells : public testing::TestWithParam<CellCase> {};

// The length 5000 is written out in layouts 1, 2 and 7 but becomes 4K in layout 4: 5000 / 1024 is
// 4.88 and the fraction is dropped, not rounded.
TEST_P(Cells, ShowTheirLayoutsColumns) {
  panel::PanelLine line =
      GetParam().directory
          ? panel::DirectoryLine("GAMES", kStamp)
          : Described(panel::FileLine("PROG.EXE", dos::kArchive, 5000, kStamp), "Igra");
  EXPECT_EQ(browser::CellText(line, GetParam().layout), GetParam().want);
}

// Layout 7 pads the description to 40 columns, hence the 36 blanks after the four letters of Igra.
INSTANTIATE_TEST_SUITE_P(
    Layouts, Cells,
    testing::Values(CellCase{1, false, "  PROG     EXE      5000 05-03-96. 14h Igra"},
                    CellCase{2, false, "  PROG     EXE      5000 05-03-96. 14h  "},
                    CellCase{4, false, " PROG     EXE    4K"},
                    CellCase{4, true, " GAMES        <DIR>"}, CellCase{6, false, "PROG     EXE"},
                    CellCase{6, true, "GAMES       "},
                    CellCase{7, false,
                             "  PROG     EXE      5000 05-03-96     Igra" + std::string(36, ' ')}),
    [](const testing::TestParamInfo<CellCase>& c) {
      // Layouts 4 and 6 occur twice, once per kind of entry; without the suffix their test names
      // would collide, and gtest needs unique ones.
      return "Layout" + std::to_string(c.param.layout) + (c.param.directory ? "Directory" : "File");
    });

// A length whose digits would touch the extension shows in units in every layout that
// shows lengths; the line keeps it whole.
TEST(Cells, LongLengthsShowInUnitsBesideTheirExtension) {
  // 3221225472 is 3 * 1024 * 1024 * 1024, so 3.0G. Its ten digits would fill all ten columns
  // between the extension and the blank before the date.
  panel::PanelLine line =
      Described(panel::FileLine("DISC.ISO", dos::kArchive, 3221225472, kStamp), "Slike");
  EXPECT_EQ(browser::CellText(line, 1), "  DISC     ISO      3.0G 05-03-96. 14h Slike");
  EXPECT_EQ(browser::CellText(line, 2).substr(0, 25), "  DISC     ISO      3.0G ");
  EXPECT_EQ(browser::CellText(line, 7).substr(0, 25), "  DISC     ISO      3.0G ");
  EXPECT_EQ(browser::CellText(line, 4), " DISC     ISO  3.0G");
  // Nine digits still leave one blank after the extension, so layout 1 keeps them. Layout 4 has
  // less room and goes on to megabytes: 150000000 / 1048576 is 143.05.
  panel::PanelLine mid = panel::FileLine("VIDEO.MP4", dos::kArchive, 150000000, kStamp);
  EXPECT_EQ(browser::CellText(mid, 1).substr(0, 25), "  VIDEO    MP4 150000000 ");
  EXPECT_EQ(browser::CellText(mid, 4), " VIDEO    MP4  143M");  // 146484K: more than five digits
  EXPECT_EQ(panel::EntryLength(line), 3221225472);
}

TEST(Cells, LayoutSevenShowsTheMarkNumber) {
  panel::PanelLine line = panel::FileLine("A.TXT", dos::kArchive, 1, kStamp);
  // The mark number stands behind the 40 columns of the description and one blank, so it needs 41
  // characters of filler in front.
  line = line + std::string(41, ' ') + "7";
  line[0] = panel::kMarkChar;
  EXPECT_EQ(browser::CellText(line, 7).substr(0, 1), std::string(1, panel::kMarkChar));
  EXPECT_EQ(browser::CellText(line, 7).substr(33, 5), " 7   ");
}

TEST(Cells, RealNamesFillTheNameFieldAndAreMarkedWhereCut) {
  panel::PanelLine line = panel::FileLine("LON~NORS.TEX", dos::kArchive, 5000, kStamp);
  // The name field is 12 wide. A longer name keeps 11 characters and gets the byte AF as its cut
  // mark; one of exactly 12, as on the next line, fits without it.
  EXPECT_EQ(browser::WithRealName(line, "Long File Name.text").substr(0, 15), "  Long File N\xAF ");
  EXPECT_EQ(browser::WithRealName(line, "twelve chars").substr(0, 15), "  twelve chars ");
  EXPECT_EQ(browser::WithRealName(line, "a b").substr(0, 15), "  a b          ");
  EXPECT_EQ(browser::WithRealName(line, "LON~NORS.TEX"), line);  // no other name
  // With no real name, what follows the name field must stay as it was.
  EXPECT_EQ(browser::WithRealName(line, "").substr(14), line.substr(14));
}

// The dot goes and a short base name is padded to eight, so the extension starts at the ninth
// place: PODACI takes two blanks, MYDISK01 none. Without an extension nothing is padded, and an
// empty label gets a placeholder text.
TEST(Frame, LabelLosesItsDot) {
  EXPECT_EQ(browser::FrameLabel("MYDISK01.ABC"), "MYDISK01ABC");
  EXPECT_EQ(browser::FrameLabel("DATA"), "DATA");
  EXPECT_EQ(browser::FrameLabel("PODACI.DSK"), "PODACI  DSK");
  EXPECT_EQ(browser::FrameLabel(""), "<bez imena>");
}

// The frame shows the medium's free space whole, not what DOS's view of it holds.
TEST(Frame, FreeSpaceBeyondTwoGigabytesIsWhole) {
  // The test needs a real FAT image, so it is skipped where the tool that makes one is absent.
  if (!testing_support::LargeFatDrive::Available()) GTEST_SKIP() << "mkfs.fat is not installed";
  testing_support::LargeFatDrive drive{'A'};
  int64_t total = 0, free = 0;
  ASSERT_TRUE(dos::DiskSpace('A', total, free));
  console::HeadlessBackend screen;
  panel::DirectoryPanel panel;
  panel.panelDirectory = "A:\\";
  browser::DrawPanelFrame(panel);
  // Guards the test itself: with less free space than this, a value capped at two gigabytes could
  // pass unnoticed.
  ASSERT_GT(free, 3'000'000'000);
  // 27 columns are 11 for the caption, 13 for a ten-digit number with its three commas, and 3 for
  // the unit.
  EXPECT_EQ(screen.RowText(3).substr(0, 27), " SLOBODNO: " + text::GroupedNumberText(free) + " By");
}

// The kind of entry is decided before the extension: a directory called X.EXE is yellow, not the
// green of a program.
TEST(Colours, ByTypeAndExtension) {
  EXPECT_EQ(browser::EntryColour(panel::DirectoryLine("X.EXE", 0)), console::kYellow);
  EXPECT_EQ(browser::EntryColour(panel::FileLine("X.EXE", dos::kArchive, 1, 0)),
            console::kLightGreen);
  EXPECT_EQ(browser::EntryColour(panel::FileLine("X.BAT", dos::kArchive, 1, 0)), console::kCyan);
  EXPECT_EQ(browser::EntryColour(panel::FileLine("X.COM", dos::kArchive, 1, 0)), console::kBrown);
  EXPECT_EQ(browser::EntryColour(panel::FileLine("X.TXT", dos::kArchive, 1, 0)),
            console::kLightGrey);
}

// A panel of 26 entries, one more than a file count of 25 because SUB comes first. Tests change
// the global configuration, so it is saved before and put back after each of them; otherwise a
// layout would leak into the next test.
class PanelList : public testing::Test {
 protected:
  void SetUp() override {
    saved_ = config::Config();
    for (int i = 1; i <= 25; ++i) {
      panel_.lines.push_back(
          panel::FileLine("F" + std::to_string(i) + ".EXE", dos::kArchive, 1, 0));
    }
    // Putting the directory in front makes the indexes match the names: lines[i] is file F
    // followed by i.
    panel_.lines.insert(panel_.lines.begin(), panel::DirectoryLine("SUB", 0));
    panel_.panelDirectory = "C:\\WORK";
  }
  void TearDown() override { config::Config() = saved_; }

  console::HeadlessBackend screen_;
  panel::DirectoryPanel panel_;
  browser::InputLine input_;
  config::CatalogueConfig saved_;
};

TEST_F(PanelList, OneColumnRowsColoursAndCursor) {
  config::Config().MOD_ISPISA = 1;
  // cursorIndex counts from 1 while lines counts from 0. Cursor 3 is therefore lines[2] on row 6,
  // and the marked lines[3] is the row below it.
  panel_.cursorIndex = 3;
  panel_.lines[3][0] = panel::kMarkChar;
  browser::DrawPanelList(panel_, input_);
  EXPECT_EQ(screen_.Text(1, 4, 8), "  SUB   ");
  EXPECT_EQ(screen_.AttrAt(3, 4), 0x1E);       // directory: yellow on blue
  EXPECT_EQ(screen_.AttrAt(3, 5), 0x1A);       // EXE: light green on blue
  EXPECT_EQ(screen_.AttrAt(3, 6), 0x6E);       // cursor: yellow on brown
  EXPECT_EQ(screen_.AttrAt(80, 6), 0x6E);      // the bar spans the row
  EXPECT_EQ(screen_.AttrAt(3, 7), 0x1F);       // marked: white
  EXPECT_EQ(screen_.Text(1, 22, 5), "  F18");  // 19 rows, rows 4 to 22
}

// A FAT name DOS wrote in CP852 (DORVEX_CODEPAGE=852) shows readably; the line keeps the
// bytes that reach the file.
TEST_F(PanelList, Cp852NamesShowInTheScreensGlyphs) {
  config::Config().MOD_ISPISA = 1;
  // The literal is split because a hex escape takes in every hex digit after it, and A and B are
  // such digits.
  panel_.lines[1] = panel::FileLine(
      "\x9F"
      "ABA.TXT",
      dos::kArchive, 1, 0);
  {
    // The setting must be absent here, whatever the environment of the test run holds. The block
    // ends before the next value is set, so the two do not overlap.
    testing_support::ScopedEnv cp437("DORVEX_CODEPAGE", std::nullopt);
    browser::DrawPanelList(panel_, input_);
    EXPECT_EQ(screen_.Text(1, 5, 14),
              "  \x9F"
              "ABA     TXT");  // CP437: as it is
  }
  testing_support::ScopedEnv cp852("DORVEX_CODEPAGE", "852");
  browser::DrawPanelList(panel_, input_);
  // Byte 9F is a c with a caron in CP852. The screen's CP437 has no such letter, so the plain c
  // stands in for it.
  EXPECT_EQ(screen_.Text(1, 5, 14), "  cABA     TXT");
  EXPECT_EQ(panel::EntryName(panel_.lines[1]),
            "\x9F"
            "ABA.TXT");
}

// A cell of 19 columns and its separator make 20, so four fill the 80 columns and the second
// starts at column 21.
TEST_F(PanelList, FourColumnsPlaceCellsByNineteen) {
  config::Config().MOD_ISPISA = 4;
  browser::DrawPanelList(panel_, input_);
  EXPECT_EQ(screen_.Text(1, 4, 20), " SUB          <DIR>\xB3");
  EXPECT_EQ(screen_.Text(21, 4, 4), " F19");  // entry 20 opens the second column
  // F25 is lines[25]; 25 - 19 = 6 rows below row 4 is row 10, the last one in use.
  EXPECT_EQ(screen_.Text(21, 10, 4), " F25");
  EXPECT_EQ(screen_.Text(21, 11, 20), std::string(20, ' '));  // past the end: cleared
  EXPECT_EQ(screen_.AttrAt(30, 11), 0x17);
}

TEST_F(PanelList, TotalsAndEmptyInputLine) {
  config::Config().MOD_ISPISA = 1;
  // The totals differ on purpose from the lines, whose files have one byte each: drawing shows
  // these fields and does not add up the list.
  panel_.listedBytes = 1234567;
  panel_.listedCount = 25;
  panel_.markedCount = 1;
  panel_.markedBytes = 10;
  browser::DrawPanelList(panel_, input_);
  EXPECT_EQ(screen_.Text(13, 23, 33), "1,234,567 bajta u 25 datoteka    ");
  // A count of one takes the singular form of the noun, 25 the plural.
  EXPECT_EQ(screen_.Text(13, 24, 21), "10 bajta u 1 datoteci");
  EXPECT_EQ(screen_.AttrAt(13, 23), 0x31);  // blue on cyan
  EXPECT_EQ(screen_.RowText(25), std::string(80, ' '));
  EXPECT_FALSE(screen_.CursorShown());
}

TEST_F(PanelList, InputLineShowsCommandOrJumpText) {
  config::Config().MOD_ISPISA = 1;
  input_.commandText = "dir /w";
  input_.commandCursor = 3;
  browser::DrawPanelList(panel_, input_);
  EXPECT_EQ(screen_.Text(1, 25, 16), "C:\\WORK> dir /w ");
  EXPECT_EQ(screen_.AttrAt(1, 25), 0x17);
  console::Flush();
  EXPECT_TRUE(screen_.CursorShown());
  // The prompt takes 9 columns and the cursor stands before character 3 of the command, counted
  // from 0: 9 + 3 + 1 = 13.
  EXPECT_EQ(screen_.CursorX(), 13);
  // The command text is still set, so this also shows that the jump text replaces it on the row.
  // Its cursor follows the text: 8 + 2 + 1 = 11.
  input_.mode = browser::kJumpMode;
  input_.jumpText = "CO";
  browser::DrawPanelList(panel_, input_);
  EXPECT_EQ(screen_.Text(1, 25, 11), "TRAZIS: CO ");
  console::Flush();
  EXPECT_EQ(screen_.CursorX(), 11);
}

// Prompt and text would put the cursor at column 130. It has to stop at 79, and the text must not
// run over the end of the bottom row, which would move the list up.
TEST_F(PanelList, LongCommandKeepsItsCursorOnTheRow) {
  config::Config().MOD_ISPISA = 1;
  input_.commandText = std::string(120, 'x');
  input_.commandCursor = 120;
  browser::DrawPanelList(panel_, input_);
  console::Flush();
  EXPECT_EQ(screen_.CursorY(), 25);
  EXPECT_EQ(screen_.CursorX(), 79);
  EXPECT_EQ(screen_.Text(1, 4, 5), "  SUB");  // nothing scrolled
}

}  // namespace
