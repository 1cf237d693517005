/*
 * Drives the whole browser with scripted keys on a recording screen and a temporary drive T:, then
 * checks the panel state, the drawn text and the configuration. A test prepares files, settings
 * and handlers, queues its keys and calls Run, which adds Esc so that the browser's loop ends.
 * State in the middle of a run is seen through the probe key, whose handler copies the browser;
 * the screen is read after the run or by a handler. Commands with effects outside the panel are
 * replaced by lambdas that write down their calls. The configuration, the timer hook and the tick
 * source are global, so the fixture sets them up and puts them back around each test.
 */
#include "browser/browser.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/config.h"
#include "help_format/compile.h"
#include "screen/picker/recording_screen.h"
#include "shell/hooks.h"
#include "support/temp_drive.h"

namespace {

using testing_support::TempDrive;

using keys::Alt;
constexpr keys::Code kProbe = keys::kAltF1;  // connected to a snapshot of the browser

// The settings made in SetUp are the defaults the tests count on: layout 1, hidden files shown,
// saver off, copying with descriptions on. A test that needs another value sets it in its body,
// before the keys run.
class BrowserKeys : public testing::Test {
 protected:
  void SetUp() override {
    savedConfig_ = config::Config();
    config::Config().MOD_ISPISA = 1;
    config::Config().ATRIBUTI = 2;
    config::Config().SC_SAVER = 0;
    config::Config().KOPIRANJE_OPISA = 1;
    browser_.connections = {};
    // The browser is copied whole, so a snapshot keeps the state at its own probe while later keys
    // go on changing browser_.
    browser_.connections[browser::Command::kDiskInfo] = [this](browser::Browser& b, keys::Code) {
      snapshots_.push_back(b);
    };
    // The drive key test needs A: to be absent, whatever was mapped before.
    dos::UnmapDrive('A');
    shell::InstallTimerHook();
  }
  void TearDown() override {
    shell::RemoveTimerHook();
    shell::SetTickSourceForTests(nullptr);
    // Tests store lambdas here that capture their own locals by reference. Those locals are gone
    // once the body has ended, so the handlers must not outlive it.
    browser_.connections = {};
    config::Config() = savedConfig_;
  }

  // Runs the browser on the keys, then Esc.
  void Run(std::initializer_list<keys::Code> keys, std::string_view below = "") {
    // The keys go behind those a test has already pushed. Several tests rely on this and queue
    // their own input first, then call Run with only the probe.
    screen_.PushKeys(keys);
    screen_.PushKey(keys::kEsc);
    browser::RunBrowser(browser_, drive_.Dos(below));
  }

  // Throws when the probe never ran, which gtest reports as a failure, instead of reading past the
  // vector. The reference points into snapshots_, so take it after the run: another probe may move
  // the elements.
  const browser::Browser& Snap(size_t i = 0) {
    if (i >= snapshots_.size()) throw std::runtime_error("no snapshot taken");
    return snapshots_[i];
  }

  // Counting from 1001 keeps the names equally long: Files(150) makes F1001.DAT to F1150.DAT.
  void Files(int count) {
    for (int i = 1; i <= count; ++i) drive_.File("F" + std::to_string(1000 + i) + ".DAT");
  }

  // Members are destroyed in reverse order, so the browser goes before the drive and the screen it
  // was using.
  RecordingScreen screen_;
  // The label holds a point on purpose: the header must show it in name and extension columns, as
  // "PODACI  DSK".
  TempDrive drive_{'T', std::string("PODACI.DSK")};
  browser::Browser browser_;
  std::vector<browser::Browser> snapshots_;
  config::CatalogueConfig savedConfig_;
};

// Rows and columns count from 1, and the list begins in row 4. GAMES is listed but not totalled:
// the footer speaks of 6 bytes in 1 file. The noun follows the number, "1 datoteci" but "0
// datoteka".
TEST_F(BrowserKeys, StartShowsFrameListAndTotals) {
  drive_.Dir("GAMES");
  drive_.File("RUN.EXE", "123456");
  Run({});
  EXPECT_EQ(screen_.RowText(1).substr(0, 23), " (F1-Help)  (ESC-Izlaz)");
  EXPECT_EQ(screen_.RowText(2).substr(0, 22), " DISK   T: PODACI  DSK");
  EXPECT_EQ(screen_.RowText(3).substr(0, 11), " SLOBODNO: ");
  // High digit background, low digit foreground: blue on cyan.
  EXPECT_EQ(screen_.AttrAt(2, 2), 0x31);
  EXPECT_EQ(screen_.Text(1, 4, 7), "  GAMES");
  EXPECT_EQ(screen_.Text(1, 5, 14), "  RUN      EXE");
  EXPECT_EQ(screen_.RowText(23).substr(0, 32), " Izlistano: 6 bajta u 1 datoteci");
  EXPECT_EQ(screen_.RowText(24).substr(0, 32), " Oznaceno : 0 bajta u 0 datoteka");
  EXPECT_EQ(browser_.lastTargetDirectory, drive_.Dos());
}

// A 3 GiB file (sparse) shows its length in G beside an intact extension; marked, it
// counts whole.
TEST_F(BrowserKeys, AFileBeyondTheLengthsDigitsShowsInUnits) {
  drive_.File("DISC.ISO");
  // 3 * 1024^3 = 3221225472 bytes, hence "3.0G". That is above 2147483647, so the marked sum would
  // go wrong in a signed 32-bit number.
  std::filesystem::resize_file(drive_.Host("DISC.ISO"), 3221225472u);
  Run({keys::kIns, kProbe});
  EXPECT_EQ(screen_.RowText(4).substr(1, 24), " DISC     ISO      3.0G ");
  EXPECT_EQ(Snap().panel.markedBytes, 3221225472);
}

// The cursor is 1 even when there are no lines, so code must check for an empty list before it
// uses lines[cursorIndex - 1].
TEST_F(BrowserKeys, EmptyRootReportsNoFiles) {
  Run({kProbe});
  EXPECT_TRUE(Snap().panel.lines.empty());
  EXPECT_EQ(Snap().panel.cursorIndex, 1);
  EXPECT_EQ(screen_.RowText(23).substr(0, 32), " Izlistano: 0 bajta u 0 datoteka");
}

// The fallback is the drive's current directory and not its root. HOME is made current first so
// that the two can be told apart.
TEST_F(BrowserKeys, UnreachableStartDirectoryGivesTheCurrentOne) {
  drive_.Dir("HOME");
  dos::ChangeDir(drive_.Dos("HOME"));
  Run({kProbe}, "NOWHERE");
  EXPECT_EQ(Snap().panel.panelDirectory, drive_.Dos("HOME"));
}

// One case: the layout put into MOD_ISPISA, the keys, and the top line and cursor expected
// afterwards, both counted from 1 in a list of 150 files.
struct LayoutMove {
  const char* name;
  uint8_t layout;
  std::vector<keys::Code> keys;
  int top, cursor;
};

class LayoutMoves : public BrowserKeys, public testing::WithParamInterface<LayoutMove> {};

TEST_P(LayoutMoves, MoveTheCursorByTheLayoutsGeometry) {
  Files(150);
  config::Config().MOD_ISPISA = GetParam().layout;
  // Pushed ahead of Run, so the probe sees the panel after the last of these keys.
  for (keys::Code k : GetParam().keys) screen_.PushKey(k);
  Run({kProbe});
  EXPECT_EQ(Snap().panel.topIndex, GetParam().top);
  EXPECT_EQ(Snap().panel.cursorIndex, GetParam().cursor);
}

// A column holds 19 lines, so the pages here are 19 lines in layouts 1 and 7, 38 in layout 2, 76
// in layout 4 and 114 in layout 6. When the cursor leaves the page downwards by line or page, the
// top becomes cursor - page + 1: End in layout 4 gives 150 - 76 + 1 = 75. Right scrolls by a whole
// column instead: six of them in layout 6 reach 1 + 6 * 19 = 115, one past the page, and the top
// goes from 1 to 20.
INSTANTIATE_TEST_SUITE_P(
    Keys, LayoutMoves,
    testing::Values(
        LayoutMove{"OneDownDownUp", 1, {keys::kDown, keys::kDown, keys::kUp}, 1, 2},
        LayoutMove{"OnePageDown", 1, {keys::kPgDn}, 2, 20},
        LayoutMove{"OneEndThenPageUp", 1, {keys::kEnd, keys::kPgUp}, 131, 131},
        LayoutMove{"OneUpAtTopDoesNothing", 1, {keys::kUp, keys::kPgUp, keys::kHome}, 1, 1},
        LayoutMove{"TwoRightLeft", 2, {keys::kRight, keys::kRight, keys::kLeft}, 20, 20},
        LayoutMove{"TwoPageDown", 2, {keys::kPgDn}, 2, 39},
        LayoutMove{"FourRightMovesNineteen", 4, {keys::kRight}, 1, 20},
        LayoutMove{"FourEnd", 4, {keys::kEnd}, 75, 150},
        LayoutMove{
            "SixRightsScroll",
            6,
            {keys::kRight, keys::kRight, keys::kRight, keys::kRight, keys::kRight, keys::kRight},
            20,
            115},
        LayoutMove{"SevenDownPageDown", 7, {keys::kDown, keys::kPgDn}, 3, 21},
        LayoutMove{"EndThenDownDoesNothing", 1, {keys::kEnd, keys::kDown, keys::kPgDn}, 132, 150}),
    [](const testing::TestParamInfo<LayoutMove>& c) { return std::string(c.param.name); });

// With a single column there is none to move to, so Right goes into the directory under the
// cursor. In layouts 2, 4 and 6 the same key moves 19 entries on.
TEST_F(BrowserKeys, RightInLayoutOneOpensTheEntry) {
  drive_.Dir("SUB");
  Run({keys::kRight, kProbe});
  EXPECT_EQ(Snap().panel.panelDirectory, drive_.Dos("SUB"));
}

TEST_F(BrowserKeys, MarkingNumbersFollowTheOrderOfMarking) {
  drive_.File("A.TXT", "1");
  drive_.File("B.TXT", "22");
  drive_.File("C.TXT", "333");
  drive_.File("D.TXT", "4444");
  config::Config().MOD_ISPISA = 7;
  Run({keys::kIns, keys::kIns, keys::kIns, keys::kHome, keys::kIns, kProbe});
  const auto& lines = Snap().panel.lines;
  // Gives -1 for a name that is not listed, to keep it apart from 0, the number of an unmarked
  // line.
  auto numberOf = [&](const char* name) {
    for (const auto& l : lines) {
      if (panel::EntryName(l) == name) return panel::MarkNumber(l);
    }
    return -1;
  };
  // The directory order is the file system's; A, B, C are the first three lines.
  std::string first = panel::EntryName(lines[0]), second = panel::EntryName(lines[1]),
              third = panel::EntryName(lines[2]);
  EXPECT_EQ(numberOf(first.c_str()), 0);
  EXPECT_EQ(numberOf(second.c_str()), 1);
  EXPECT_EQ(numberOf(third.c_str()), 2);
  EXPECT_EQ(Snap().panel.markedCount, 2);
  EXPECT_EQ(Snap().panel.markedBytes, panel::EntryLength(lines[1]) + panel::EntryLength(lines[2]));
  EXPECT_EQ(Snap().panel.cursorIndex, 2);
  // Layout 7 shows the mark number behind the date.
  EXPECT_EQ(screen_.Text(34, 5, 5), " 1   ");
  // Row 5 is the second line, where the cursor stands; row 6 is the third.
  EXPECT_EQ(screen_.AttrAt(3, 5), 0x6F);  // marked under the cursor: white on brown
  EXPECT_EQ(screen_.AttrAt(3, 6), 0x1F);  // marked: white on blue
  // Twelve characters of text and one digit. The sum has one digit whichever files come first, as
  // the two longest give 3 + 4 = 7.
  EXPECT_EQ(screen_.RowText(24).substr(0, 13),
            " Oznaceno : " + std::to_string(Snap().panel.markedBytes));
}

// In SUB the first line is "..". Ins neither marks it nor steps down, though on a file it does
// both.
TEST_F(BrowserKeys, InsOnParentDoesNothing) {
  drive_.Dir("SUB");
  drive_.File("SUB\\X.TXT");
  Run({keys::kIns, kProbe}, "SUB");
  EXPECT_EQ(Snap().panel.markedCount, 0);
  EXPECT_EQ(Snap().panel.cursorIndex, 1);
}

// SUB lists "..", INNER, X.TXT and Y.TXT. Gray plus marks the last three, and the sum is 2 + 3 = 5
// because a directory adds no bytes. The two probes separate the state after each key.
TEST_F(BrowserKeys, GrayPlusMarksAllButParentAndGrayMinusClears) {
  drive_.Dir("SUB");
  drive_.Dir("SUB\\INNER");
  drive_.File("SUB\\X.TXT", "12");
  drive_.File("SUB\\Y.TXT", "345");
  Run({keys::kGrayPlus, kProbe, keys::kGrayMinus, kProbe}, "SUB");
  EXPECT_EQ(Snap(0).panel.markedCount, 3);
  EXPECT_EQ(Snap(0).panel.markedBytes, 5);
  EXPECT_FALSE(panel::IsMarked(Snap(0).panel.lines[0]));
  EXPECT_EQ(Snap(1).panel.markedCount, 0);
  EXPECT_EQ(Snap(1).panel.markedBytes, 0);
}

// The message about the new mode takes one key, the space, which therefore does not get into the
// jump text. Letters are given as BIOS key codes, scan code in the high byte and character in the
// low one; lower case is typed and the text holds capitals.
TEST_F(BrowserKeys, JumpModeFindsThePrefix) {
  drive_.File("AUTOEXEC.BAT");
  drive_.File("CONFIG.SYS");
  drive_.File("COMMAND.COM");
  drive_.File("ZZZ.TXT");
  Run({Alt('J'), keys::kSpace, 0x2E63 /* c */, 0x186F /* o */, 0x326D /* m */, kProbe,
       0x2D78 /* x */, kProbe});
  EXPECT_TRUE(screen_.Showed(" JUMP nacin rada ukljucen "));
  const browser::Browser& found = Snap(0);
  EXPECT_EQ(found.input.jumpText, "COM");
  // cursorIndex counts from 1 and lines from 0.
  EXPECT_EQ(panel::EntryName(found.panel.lines[found.panel.cursorIndex - 1]), "COMMAND.COM");
  // COMX matches nothing: the cursor stays.
  EXPECT_EQ(Snap(1).panel.cursorIndex, found.panel.cursorIndex);
  // The letter that found nothing still stays in the text.
  EXPECT_EQ(screen_.Text(1, 25, 13), "TRAZIS: COMX ");
}

// Only one name begins with CO, so the result does not depend on the order in which the directory
// is read.
TEST_F(BrowserKeys, JumpWithCoReachesCommandCom) {
  drive_.File("AUTOEXEC.BAT");
  drive_.File("COMMAND.COM");
  drive_.File("ZZZ.TXT");
  Run({Alt('J'), keys::kSpace, 0x2E63 /* c */, 0x186F /* o */, kProbe});
  const browser::Browser& b = Snap();
  EXPECT_EQ(panel::EntryName(b.panel.lines[b.panel.cursorIndex - 1]), "COMMAND.COM");
}

// Backspace takes off one letter, CO to C. Enter empties the text and also blanks row 25, where it
// was shown.
TEST_F(BrowserKeys, JumpBackspaceAndEnterClear) {
  drive_.File("COMMAND.COM");
  Run({Alt('J'), keys::kSpace, 0x2E63, 0x186F, keys::kBackspace, kProbe, keys::kEnter, kProbe});
  EXPECT_EQ(Snap(0).input.jumpText, "C");
  EXPECT_EQ(Snap(1).input.jumpText, "");
  EXPECT_EQ(screen_.RowText(25), std::string(80, ' '));
}

// The letter c is typed before the second Alt+J, so there is a text to lose; otherwise the empty
// text would prove nothing. Each space answers a mode message.
TEST_F(BrowserKeys, AltJBackToPromptEmptiesTheJumpText) {
  drive_.File("COMMAND.COM");
  Run({Alt('J'), keys::kSpace, 0x2E63, Alt('J'), keys::kSpace, kProbe});
  EXPECT_TRUE(screen_.Showed(" PROMPT nacin rada ukljucen "));
  EXPECT_EQ(Snap().input.mode, browser::kPromptMode);
  EXPECT_EQ(Snap().input.jumpText, "");
}

// Alt+N: aliased entries show their real names, cut to the name field with a mark; row 25
// shows the whole real name under the cursor; Alt+N again gives the DOS names back.
TEST_F(BrowserKeys, AltNShowsTheRealNames) {
  drive_.Dir("Igre i zabava");
  drive_.File("Long File Name.text");
  drive_.File("README.TXT");
  drive_.File("Žaba.txt");
  // This handler replaces the fixture's, so the probe keeps the rows of the screen here and Snap
  // has nothing to return.
  std::vector<std::vector<std::string>> shots;
  browser_.connections[browser::Command::kDiskInfo] = [&](browser::Browser&, keys::Code) {
    shots.emplace_back();
    for (int y = 1; y <= console::kRows; ++y) shots.back().push_back(screen_.RowText(y));
  };
  Run({Alt('N'), kProbe, keys::kDown, kProbe, Alt('N'), kProbe});
  // Looks through all rows of one shot, so the check does not depend on where an entry is listed.
  auto shows = [&](size_t shot, const std::string& text) {
    for (const std::string& row : shots.at(shot)) {
      if (row.find(text) != std::string::npos) return true;
    }
    return false;
  };
  // The name field is 12 columns wide, 8 + 1 + 3. A longer name keeps 11 characters and the mark
  // takes the twelfth: "Igre i zabava" has 13 and ends after "zaba".
  EXPECT_TRUE(shows(0, "  Igre i zaba\xAF  <DIR>"));
  EXPECT_TRUE(shows(0, "  Long File N\xAF"));
  EXPECT_TRUE(shows(0, "  Zaba.txt    "));  // as the screen can show it
  EXPECT_TRUE(shows(0, "  README   TXT"));  // a plain name keeps its columns
  // Index 24 is screen row 25.
  EXPECT_EQ(shots[0][24].substr(0, 14), "Igre i zabava ");
  EXPECT_EQ(shots[1][24].substr(0, 20), "Long File Name.text ");
  EXPECT_FALSE(shows(2, "Long File N"));
  EXPECT_EQ(shots[2][24], std::string(80, ' '));
}

// The first Alt+E sets the wildcard to three program patterns, which drops TEXT.TXT; the second
// sets "*.*" and reads all three files again.
TEST_F(BrowserKeys, AltETwiceGivesBackAllFiles) {
  drive_.File("RUN.EXE");
  drive_.File("GO.BAT");
  drive_.File("TEXT.TXT");
  Run({Alt('E'), kProbe, Alt('E'), kProbe});
  EXPECT_EQ(Snap(0).panel.fileWildcard, "*.EXE;*.COM;*.BAT");
  EXPECT_EQ(Snap(0).panel.lines.size(), 2u);
  EXPECT_EQ(Snap(1).panel.fileWildcard, "*.*");
  EXPECT_EQ(Snap(1).panel.lines.size(), 3u);
}

// After 7 the layout wraps round to 1. The second run continues from the value the first one left
// in the configuration.
TEST_F(BrowserKeys, AltMGoesFromSixToSevenToOne) {
  Files(5);
  config::Config().MOD_ISPISA = 6;
  Run({Alt('M'), kProbe});
  EXPECT_EQ(config::Config().MOD_ISPISA, 7);
  screen_.PushKeys({Alt('M'), keys::kEsc});
  browser::RunBrowser(browser_, drive_.Dos());
  EXPECT_EQ(config::Config().MOD_ISPISA, 1);
}

TEST_F(BrowserKeys, AltMKeepsTheCursorOnTheSmallerPage) {
  Files(150);
  config::Config().MOD_ISPISA = 6;
  Run({keys::kEnd, Alt('M'), kProbe});
  EXPECT_EQ(Snap().panel.cursorIndex, 150);
  EXPECT_EQ(Snap().panel.topIndex, 132);
}

// The probes fall after entering DOS, after leaving it, after Left in the root, and after going in
// and out again with two Enters.
TEST_F(BrowserKeys, EnterAndLeftWalkIntoAndOutOfSubdirectories) {
  drive_.Dir("DOS");
  drive_.File("DOS\\EDIT.COM");
  drive_.File("ROOT.TXT");
  Run({keys::kEnter, kProbe, keys::kLeft, kProbe, keys::kLeft, kProbe, keys::kEnter, keys::kEnter,
       kProbe});
  EXPECT_EQ(Snap(0).panel.panelDirectory, drive_.Dos("DOS"));
  EXPECT_TRUE(panel::IsParentLine(Snap(0).panel.lines[0]));
  EXPECT_EQ(Snap(1).panel.panelDirectory, drive_.Dos());
  EXPECT_EQ(Snap(2).panel.panelDirectory, drive_.Dos());  // a root has no "..": Left stays
  EXPECT_EQ(Snap(3).panel.panelDirectory, drive_.Dos());  // Enter on ".." leads back
}

// Digit 1 stands for A:, which SetUp unmapped. The space answers the message, and the panel must
// stay on the directory it had.
TEST_F(BrowserKeys, DriveKeyOnAnUnmappedDriveShowsItsMessage) {
  drive_.File("STAY.TXT");
  Run({keys::AltDigit(1), keys::kSpace, kProbe});
  EXPECT_TRUE(screen_.Showed("GRESKA!!! - A: drajv nije spreman... "));
  EXPECT_EQ(Snap().panel.panelDirectory, drive_.Dos());
}

TEST_F(BrowserKeys, DriveKeyShowsThatDrive) {
  TempDrive other('B');
  other.File("ON.B");
  Run({keys::AltDigit(2), kProbe});
  EXPECT_EQ(Snap().panel.panelDirectory, "B:\\");
  EXPECT_EQ(panel::EntryName(Snap().panel.lines[0]), "ON.B");
  EXPECT_EQ(screen_.RowText(2).substr(0, 10), " DISK   B:");
}

// Starts from 1, since the fixture's 2 already shows hidden files. Alt+H must both change the
// setting and read the directory again, or the second probe would still find one line.
TEST_F(BrowserKeys, AltHShowsHiddenFilesAndSaysSo) {
  drive_.File("SEEN.TXT");
  drive_.File("SECRET.TXT");
  drive_.Attr("SECRET.TXT", dos::kArchive | dos::kHidden);
  config::Config().ATRIBUTI = 1;
  Run({kProbe, Alt('H'), keys::kSpace, kProbe});
  EXPECT_EQ(Snap(0).panel.lines.size(), 1u);
  EXPECT_TRUE(screen_.Showed(" HIDDEN ukljucen "));
  EXPECT_EQ(config::Config().ATRIBUTI, 2);
  EXPECT_EQ(Snap(1).panel.lines.size(), 2u);
}

// The fixture starts with 1, copying with descriptions; the toggle gives 2, without them.
TEST_F(BrowserKeys, AltZeroTogglesCopyingWithDescriptions) {
  Run({keys::AltDigit(0), keys::kSpace, kProbe});
  EXPECT_TRUE(screen_.Showed("Kopiranje sa opisom iskljuceno"));
  EXPECT_EQ(Snap().copyWithDescriptions, 2);
}

TEST_F(BrowserKeys, AltWReadsWithTheNewWildcard) {
  drive_.File("A.TXT");
  drive_.File("B.DOC");
  screen_.PushKeys({Alt('W'), keys::kUp});
  // The \r is Enter, which ends the input. This goes into the queue before Run adds the probe.
  screen_.PushText("*.TXT\r");
  Run({kProbe});
  EXPECT_EQ(Snap().panel.fileWildcard, "*.TXT");
  ASSERT_EQ(Snap().panel.lines.size(), 1u);
  EXPECT_EQ(panel::EntryName(Snap().panel.lines[0]), "A.TXT");
}

// "*IGRA" fits "dobra igra", so case does not count. B.TXT has another description and
// DESCRIPT.ION has none, so both leave the list, but listedCount still holds all 3 files that were
// read.
TEST_F(BrowserKeys, AltVKeepsOnlyMatchingDescriptions) {
  drive_.File("A.TXT");
  drive_.File("B.TXT");
  drive_.File("DESCRIPT.ION", "A.TXT dobra igra\r\nB.TXT alat\r\n");
  screen_.PushKeys({Alt('V'), keys::kUp});
  screen_.PushText("*IGRA\r");
  Run({kProbe});
  ASSERT_EQ(Snap().panel.lines.size(), 1u);
  EXPECT_EQ(panel::EntryName(Snap().panel.lines[0]), "A.TXT");
  EXPECT_EQ(Snap().panel.listedCount, 3);
}

// The picker's choice moves the panel only; the current directory of DOS must be the same before
// and after.
TEST_F(BrowserKeys, AltPTakesThePickedDirectory) {
  drive_.Dir("GAMES");
  drive_.File("GAMES\\X.DAT");
  std::string before = dos::CurrentDir();
  Run({Alt('P'), keys::kEnter, keys::kF10, kProbe});
  EXPECT_EQ(Snap().panel.panelDirectory, drive_.Dos("GAMES"));
  EXPECT_EQ(dos::CurrentDir(), before);
}

// The command makes a file while it runs. Finding 2 lines at the next probe shows that the panel
// was read again after the handler returned.
TEST_F(BrowserKeys, ConnectedCommandsRunAndTheTableRereads) {
  drive_.File("NEW.TXT");
  int ran = 0;
  browser_.connections[browser::Command::kDiskEntry] = [&](browser::Browser&, keys::Code) {
    ++ran;
    drive_.File("MADE.TXT");  // what the command wrote shows after the new read
  };
  Run({Alt('D'), kProbe, keys::kF9, kProbe});
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(Snap(0).panel.lines.size(), 2u);
  EXPECT_EQ(Snap(1).panel.lines.size(), 2u);  // F9 unconnected: nothing happens
}

// This form of RunBrowser takes only the connections. The browser's state is reached through the
// reference given to the handler, and Esc has to be queued by hand.
TEST_F(BrowserKeys, RunsWithTheCommandsItIsGiven) {
  browser::Connections given;
  std::vector<std::string> seen;
  given[browser::Command::kDiskInfo] = [&](browser::Browser& b, keys::Code) {
    seen.push_back(b.panel.panelDirectory);
  };
  screen_.PushKeys({kProbe, kProbe, keys::kEsc});
  browser::RunBrowser(given, drive_.Dos());
  EXPECT_EQ(seen, (std::vector<std::string>{drive_.Dos(), drive_.Dos()}));
}

// Function keys pass the name with its point even when it has no extension, "README.". Enter
// passes the extension in place of the key, here empty, and the name without point or extension.
TEST_F(BrowserKeys, FileActionKeysPassKeyNameNameAndDirectory) {
  drive_.File("README");
  std::vector<std::string> calls;
  browser_.connections.fileAction = [&](const std::string& k, const std::string& name,
                                        const std::string& dir) {
    calls.push_back(k + "|" + name + "|" + dir);
  };
  Run({keys::kF3, keys::AltFKey(8), keys::kEnter});
  EXPECT_EQ(calls,
            (std::vector<std::string>{"F3|README.|" + drive_.Dos(), "AF8|README.|" + drive_.Dos(),
                                      "|README|" + drive_.Dos()}));
}

// On an empty list F3 makes no call at all, while Alt+F3 still runs with an empty name.
TEST_F(BrowserKeys, AltFKeysOnAnEmptyListPassAnEmptyName) {
  std::vector<std::string> calls;
  browser_.connections.fileAction = [&](const std::string& k, const std::string& name,
                                        const std::string&) { calls.push_back(k + name); };
  Run({keys::kF3, keys::AltFKey(3)});
  EXPECT_EQ(calls, std::vector<std::string>{"AF3"});
}

// In an archive the member is taken out first: the action runs on its file, by the DOS
// name of its real name, in the directory it was taken out into, which goes again
// afterwards; Enter chooses the command by that name's extension.
TEST_F(BrowserKeys, FileActionKeysInAnArchiveActOnTheMemberTakenOut) {
  drive_.File("A.ZIP");
  std::vector<std::string> calls;
  browser_.connections.openArchiveEntry = [](browser::Browser& b) {
    b.panel.archiveKind = panel::ArchiveKind::kZip;  // the archive's own line stands for its member
  };
  // Returns the full path of the file taken out. The browser splits it at the last backslash into
  // the name and the directory for fileAction, and hands that directory to releaseMember.
  browser_.connections.extractMember = [&](const panel::PanelLine&, panel::ArchiveKind kind,
                                           const std::string&) {
    calls.push_back("out " + std::to_string(static_cast<int>(kind)));
    return std::string("C:\\TMP\\X1\\LON~K3Q7.TEX");
  };
  browser_.connections.fileAction = [&](const std::string& k, const std::string& name,
                                        const std::string& dir) {
    calls.push_back(k + "|" + name + "|" + dir);
  };
  browser_.connections.releaseMember = [&](const std::string& dir) {
    calls.push_back("gone " + dir);
  };
  Run({keys::kEnter, keys::kF5, keys::AltFKey(4), keys::kEnter});
  // Each key goes through the same three steps in this order: take out, act, release. Nothing is
  // kept between keys, so the member is taken out three times. For Enter, LON~K3Q7.TEX is split
  // into the extension TEX and the name LON~K3Q7.
  EXPECT_EQ(calls,
            (std::vector<std::string>{"out 1", "F5|LON~K3Q7.TEX|C:\\TMP\\X1", "gone C:\\TMP\\X1",
                                      "out 1", "AF4|LON~K3Q7.TEX|C:\\TMP\\X1", "gone C:\\TMP\\X1",
                                      "out 1", "TEX|LON~K3Q7|C:\\TMP\\X1", "gone C:\\TMP\\X1"}));
}

// ".." and a directory of an archive are no members: the F keys take nothing out there.
TEST_F(BrowserKeys, FileActionKeysOnTheLevelsOfAnArchiveDoNothing) {
  drive_.File("A.ZIP");
  int calls = 0;
  browser_.connections.openArchiveEntry = [](browser::Browser& b) {
    b.panel.archiveKind = panel::ArchiveKind::kZip;
    b.panel.lines = {panel::DirectoryLine("..", 0), panel::DirectoryLine("DOC", 0),
                     panel::FileLine("README", dos::kArchive, 5, 0)};
  };
  browser_.connections.extractMember = [&](const panel::PanelLine&, panel::ArchiveKind,
                                           const std::string&) {
    ++calls;
    // An empty path means that nothing was taken out. The action must then not run, otherwise F6
    // on README would raise the count to 2.
    return std::string();
  };
  browser_.connections.fileAction = [&](const std::string&, const std::string&,
                                        const std::string&) { ++calls; };
  Run({keys::kEnter, keys::kF3, keys::AltFKey(4), keys::kDown, keys::kF5, keys::kDown, keys::kF6});
  EXPECT_EQ(calls, 1);  // README alone
}

// F10 in an archive takes out the marked members or the member under the cursor; on ".."
// or a directory without marks it does nothing, and copying is not offered there.
TEST_F(BrowserKeys, F10InAnArchiveExtractsMembers) {
  drive_.File("A.ZIP");
  std::vector<int> cursors;
  browser_.connections.openArchiveEntry = [](browser::Browser& b) {
    b.panel.archiveKind = panel::ArchiveKind::kZip;
    b.panel.lines = {panel::DirectoryLine("..", 0), panel::DirectoryLine("DOC", 0),
                     panel::FileLine("README", dos::kArchive, 5, 0)};
  };
  browser_.connections[browser::Command::kExtractMembers] = [&](browser::Browser& b, keys::Code) {
    cursors.push_back(b.panel.markedCount * 10 + b.panel.cursorIndex);
  };
  browser_.connections[browser::Command::kCopyMarked] = [&](browser::Browser&, keys::Code) {
    // A -1 in the result would show that F10 had offered copying inside the archive.
    cursors.push_back(-1);
  };
  Run({keys::kEnter, keys::kF10, keys::kDown, keys::kF10, keys::kDown, keys::kF10, keys::kUp,
       keys::kIns, keys::kF10});
  EXPECT_EQ(cursors, (std::vector<int>{3, 13}));
}

// Enter opens DATA.A01 because of its extension. NOTES.ASM is no archive name, yet Alt+A sends it
// to the reader all the same. The handler only counts, so the panel stays on the directory.
TEST_F(BrowserKeys, ArchiveNamesGoToTheArchiveReader) {
  drive_.File("DATA.A01");
  drive_.File("NOTES.ASM");
  int opened = 0;
  browser_.connections.openArchiveEntry = [&](browser::Browser&) { ++opened; };
  Run({keys::kEnter, keys::kDown, Alt('A')});
  EXPECT_EQ(opened, 2);
}

// F1 shows the browser's topic (2), inside an archive the archive panel's (7).
TEST_F(BrowserKeys, F1ShowsTheTopicOfThePanelAndRedraws) {
  help_format::CompiledHelp help;
  std::string error;
  ASSERT_TRUE(help_format::CompileHelp({{"000-sadrzaj.txt", "SADRZAJ\n"},
                                        {"001-x.txt", "PRVA\n"},
                                        {"002-preglednik.txt", "PREGLEDNIK PROBA\n"},
                                        {"007-arhive.txt", "ARHIVE PROBA\n"}},
                                       help, error))
      << error;
  // The compiled help is written to the drive as an index and a text file, and PATH_KATALOGA tells
  // the browser where to find them.
  drive_.File("KATALOG.NDX", std::string(help.index.begin(), help.index.end()));
  drive_.File("KATALOG.HLW", std::string(help.codes.begin(), help.codes.end()));
  drive_.File("A.ZIP");
  config::Config().PATH_KATALOGA = drive_.Dos();
  browser_.connections.openArchiveEntry = [](browser::Browser& b) {
    b.panel.archiveKind = panel::ArchiveKind::kZip;
  };
  for (bool inArchive : {false, true}) {
    SCOPED_TRACE(inArchive);
    // Frames pile up over runs, so those of the first pass would spoil the check for the other
    // topic.
    screen_.frames.clear();
    if (inArchive) {
      // The Esc given here closes the help; the one Run adds leaves the browser.
      Run({keys::kEnter, keys::kF1, keys::kEsc});
    } else {
      Run({keys::kF1, keys::kEsc});
    }
    std::string topic = inArchive ? "ARHIVE PROBA" : "PREGLEDNIK PROBA";
    bool shown = false, other = false;
    for (const auto& frame : screen_.frames) {
      for (const std::string& row : frame) {
        // A result of 0 means the row begins with the topic's text, not merely contains it.
        shown = shown || row.find(topic) == 0;
        other = other || row.find(inArchive ? "PREGLEDNIK PROBA" : "ARHIVE PROBA") == 0;
      }
    }
    EXPECT_TRUE(shown);
    EXPECT_FALSE(other);
    EXPECT_EQ(screen_.RowText(1).substr(0, 23), " (F1-Help)  (ESC-Izlaz)");
    EXPECT_EQ(screen_.Text(1, 4, 9), "  A      ");  // the list drawn again
  }
}

// A plain function serves as the tick source, so the count lives outside the tests. Each test that
// uses it must set it to 0 first.
uint32_t fakeTicks = 0;
uint32_t FakeTicks() {
  return fakeTicks;
}

// One minute is 1092 ticks, at about 18.2 a second. Time moves by 50 ticks at each empty poll. The
// key at 1000 makes the saver due at 2092, and the first poll at or after that is at 2100.
TEST_F(BrowserKeys, SaverRunsWhenTheIdleCountReachesTheMinutes) {
  config::Config().SC_SAVER = 1;
  fakeTicks = 0;
  shell::SetTickSourceForTests(FakeTicks);
  // Installed again so that the hook starts from the fake ticks; SetUp installed it on the real
  // ones.
  shell::InstallTimerHook();
  bool pressed = false;
  screen_.onEmptyPoll = [&] {
    fakeTicks += 50;
    // Ends the run if the saver never starts, as no key would come to stop the loop.
    if (fakeTicks > 10000) throw console::ScriptExhausted();
    // A key at tick 1000 restarts the count.
    if (fakeTicks == 1000 && !pressed) {
      pressed = true;
      screen_.PushKey(keys::kDown);
    }
  };
  std::vector<uint32_t> firedAt;
  browser_.connections.runSaver = [&] {
    firedAt.push_back(fakeTicks);
    // Leaves the browser once the saver has run, so it can fire only once.
    screen_.PushKey(keys::kEsc);
  };
  browser::RunBrowser(browser_, drive_.Dos());
  ASSERT_EQ(firedAt.size(), 1u);
  EXPECT_GE(firedAt[0], 1000u + 1092u);
  EXPECT_LT(firedAt[0], 1000u + 1092u + 50u);
  EXPECT_EQ(browser::SaverTicks(5), 5460u);
}

core::TimeOfDay pinnedTime;
core::TimeOfDay PinnedTime() {
  return pinnedTime;
}

// Idle at the panel the key wait sleeps until the clock's next second, or until the saver's
// moment when that comes first; it never polls.
TEST_F(BrowserKeys, IdleWaitSleepsUntilTheNextSecondOrTheSaver) {
  core::SetTimeSourceForTests(PinnedTime);
  // 25 hundredths past the second leave 75 hundredths, so the first wait is 750 ms.
  pinnedTime = {10, 0, 0, 25};
  fakeTicks = 0;
  shell::SetTickSourceForTests(FakeTicks);
  shell::InstallTimerHook();
  config::Config().SC_SAVER = 1;  // 1092 ticks
  screen_.onEmptyPoll = [&] {
    // Acts on the first call only: later calls find the ticks already moved.
    if (fakeTicks != 0) return;
    fakeTicks = 1092 - 2;  // two ticks before the saver: 110 ms
    screen_.PushKey(keys::kEsc);
  };
  browser::RunBrowser(browser_, drive_.Dos());
  // TearDown resets the tick source but not this one.
  core::SetTimeSourceForTests(nullptr);
  // The second wait is the shorter of 750 ms to the next second and 2 ticks to the saver, 2 / 18.2
  // s or about 110 ms.
  EXPECT_EQ(screen_.Waits(), (std::vector<int>{750, 110}));
  EXPECT_EQ(screen_.Text(73, 1, 8), "10:00:00");
}

TEST_F(BrowserKeys, EscLeavesAtOnce) {
  drive_.File("A.TXT");
  Run({});
  EXPECT_EQ(screen_.PendingKeys(), 0u);
  EXPECT_TRUE(screen_.frames.empty());  // no question asked
  // The cursor's place and visibility reach the screen object when the screen is presented, so
  // they are read after a flush.
  console::Flush();
  EXPECT_TRUE(screen_.CursorShown());
  EXPECT_EQ(screen_.CursorY(), 24);
}

}  // namespace
