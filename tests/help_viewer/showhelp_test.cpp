/*
 * Runs the help viewer whole on files written to a temporary DOS drive. A test writes or damages
 * the files, queues the keys and then calls ShowHelp, which comes back only when the viewer is
 * done, so the keys have to be queued first. What was on the screen is read afterwards from the
 * shots, one for each key wait, and the keys left over tell how far the viewer got. The last tests
 * check which directories are chosen.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "help_fixture.h"
#include "help_viewer/help.h"
#include "help_viewer/topicfile.h"
#include "platform/dos/progdir.h"

namespace {

using helptest::HelpFilesTest;
using helptest::RecordingScreen;

class ShowHelp : public HelpFilesTest {
 protected:
  RecordingScreen screen_;
};

TEST_F(ShowHelp, MissingIndexGivesTheFourPointMessage) {
  console::GotoXY(30, 12);
  // This text shares row 12 with the message, so the last check can tell whether the box put back
  // what it covered.
  console::Write("ispod poruke");
  screen_.PushKey(keys::kEnter);
  help_viewer::ShowHelp(2);
  ASSERT_EQ(screen_.shots.size(), 1u);
  EXPECT_NE(screen_.shots[0].Row(12).find(" GRESKA!!! Ne mogu naci HELP datoteku.... "),
            std::string::npos);
  EXPECT_EQ(screen_.Text(30, 12, 12), "ispod poruke");  // the box gives the screen back
}

TEST_F(ShowHelp, MissingCodeFileGivesTheThreePointMessage) {
  WriteTopics({{2, "Preglednik\n"}});
  std::filesystem::remove(dir_ / "KATALOG.HLW");
  screen_.PushKey(keys::kEnter);
  help_viewer::ShowHelp(2);
  ASSERT_EQ(screen_.shots.size(), 1u);
  // The blank after the points matters: without it the search would also match the message with
  // four points.
  EXPECT_NE(screen_.shots[0].Row(12).find(" GRESKA!!! Ne mogu naci HELP datoteku... "),
            std::string::npos);
}

TEST_F(ShowHelp, TopicMissingFromTheIndexShowsNothing) {
  WriteTopics({{2, "Preglednik\n"}});
  console::Write("ekran pozivatelja");
  screen_.PushKey(keys::kEsc);
  help_viewer::ShowHelp(3);
  EXPECT_TRUE(screen_.shots.empty());
  // The Esc still in the queue proves that the viewer gave up without reading a key.
  EXPECT_EQ(screen_.PendingKeys(), 1u);
  EXPECT_EQ(screen_.Text(1, 1, 17), "ekran pozivatelja");
}

TEST_F(ShowHelp, ReadsTheCatalogueDirectoryOfTheMomentOnEveryCall) {
  std::filesystem::create_directory(dir_ / "KAT");
  WriteTopics({{34, "Konfiguracija\n"}});
  std::filesystem::rename(dir_ / "KATALOG.NDX", dir_ / "KAT" / "KATALOG.NDX");
  std::filesystem::rename(dir_ / "KATALOG.HLW", dir_ / "KAT" / "KATALOG.HLW");
  help_viewer::BindHelpFiles("H:\\");
  // SetUp left PATH_KATALOGA at the root, where neither file is any longer, so the text can be
  // found only through the path set here.
  config::Config().PATH_KATALOGA = "H:\\KAT";
  screen_.PushKey(keys::kEsc);
  help_viewer::ShowHelp(34);
  ASSERT_EQ(screen_.shots.size(), 1u);
  EXPECT_EQ(screen_.shots[0].Row(2), "Konfiguracija");
}

// Damaged help files: the viewer shows what can be read, whatever the index says.
struct DamageCase {
  const char* name;
  int topic;
  std::vector<uint8_t> index;
  std::vector<uint8_t> codes;
  std::string row2;
};
void PrintTo(const DamageCase& c, std::ostream* os) {
  *os << c.name;
}

// WithParamInterface and not TestWithParam, because HelpFilesTest already derives from
// testing::Test and a second base of that type would be ambiguous.
class DamagedFiles : public HelpFilesTest, public testing::WithParamInterface<DamageCase> {};

std::vector<uint8_t> Index(uint16_t topic, uint32_t start, uint32_t count, uint16_t length) {
  std::vector<uint8_t> bytes;
  help_format::AppendIndexRecord(bytes, {topic, start, count, length});
  return bytes;
}

std::vector<uint8_t> Codes(std::string_view text) {
  std::vector<uint8_t> bytes;
  help_format::AppendCodes(bytes, help_format::EncodeText(text));
  return bytes;
}

std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The blank in front is the lead byte, which topics above 0 do not show. No pair of bytes comes
// twice in the first eleven, so there each byte is one code, and cutting the codes cuts the text
// at the same place.
const std::string kText = " Tekst koji se ne ponavlja: abcdefghijklmnopqrstuvwxyz\r\n";
const uint32_t kTextCodes = static_cast<uint32_t>(Codes(kText).size() / 2);
// One more than the text: 57 for these 56 bytes. The viewer shows up to position length - 2, here
// 55, the line feed.
const uint16_t kLength = static_cast<uint16_t>(kText.size() + 1);

TEST_P(DamagedFiles, ShowWhatCanBeRead) {
  WriteBytes("KATALOG.NDX", GetParam().index);
  WriteBytes("KATALOG.HLW", GetParam().codes);
  RecordingScreen screen;
  // Scrolling, jumping and choosing are all tried on the damaged text before Esc. An empty queue
  // at the end shows that none of these keys closed the viewer early.
  screen.PushKeys({keys::kDown, keys::kPgDn, keys::kEnd, keys::kHome, keys::kPgUp, keys::kEnter,
                   keys::kUp, keys::kEsc});
  help_viewer::ShowHelp(GetParam().topic);
  ASSERT_FALSE(screen.shots.empty());
  EXPECT_EQ(screen.shots[0].Row(1).substr(0, 15), "HELP Sustav 1.0");
  EXPECT_EQ(screen.shots[0].Row(2), GetParam().row2);
  EXPECT_EQ(screen.PendingKeys(), 0u);
}

// Positions 1 to length - 2 are shown, so length 7 gives positions 1 to 5, "Tekst", and lengths 0
// and 1 give nothing. Topic 0 is shown from position 0, which is why the 'A' of its case appears;
// its codes 400, 300 and 65535 name no entry and add nothing. StartAtTheLastCodes reaches just the
// CR and LF.
INSTANTIATE_TEST_SUITE_P(
    ShowHelp, DamagedFiles,
    testing::Values(
        DamageCase{"Intact", 2, Index(2, 0, kTextCodes, kLength), Codes(kText),
                   "Tekst koji se ne ponavlja: abcdefghijklmnopqrstuvwxyz"},
        DamageCase{"CodeFileCutShort", 2, Index(2, 0, kTextCodes, kLength),
                   [] {
                     auto c = Codes(kText);
                     c.resize(22);  // eleven codes
                     return c;
                   }(),
                   "Tekst koji"},
        DamageCase{"CodeFileCutInsideACode", 2, Index(2, 0, kTextCodes, kLength),
                   [] {
                     auto c = Codes(kText);
                     // Four whole codes, the lead blank, T, e and k; the ninth byte is half a code
                     // and is dropped.
                     c.resize(9);
                     return c;
                   }(),
                   "Tek"},
        DamageCase{"StartPastTheEnd", 2, Index(2, 1000000, kTextCodes, kLength), Codes(kText), ""},
        DamageCase{"StartAtTheLastCodes", 2, Index(2, kTextCodes - 2, 50, kLength), Codes(kText),
                   ""},
        DamageCase{"CodesNamingEntriesNotMade",
                   0,
                   Index(0, 0, 5, 20),
                   {'A', 0, 0x90, 0x01, 0x2C, 0x01, 'B', 0, 0xFF, 0xFF},
                   "AB"},
        DamageCase{"LengthZero", 2, Index(2, 0, kTextCodes, 0), Codes(kText), ""},
        DamageCase{"LengthOne", 2, Index(2, 0, kTextCodes, 1), Codes(kText), ""},
        DamageCase{"LengthShorterThanTheText", 2, Index(2, 0, kTextCodes, 7), Codes(kText),
                   "Tekst"},
        DamageCase{"LengthLongerThanTheText", 2, Index(2, 0, kTextCodes, 5000), Codes(kText),
                   "Tekst koji se ne ponavlja: abcdefghijklmnopqrstuvwxyz"},
        DamageCase{"NoCodes", 2, Index(2, 0, 0, kLength), Codes(kText), ""},
        DamageCase{"OnlyTheLowSixteenBitsOfTheCountAreRead", 2,
                   Index(2, 0, 0x10000 + kTextCodes, kLength), Codes(kText),
                   "Tekst koji se ne ponavlja: abcdefghijklmnopqrstuvwxyz"},
        DamageCase{"HighestCountOverAShortFile", 2, Index(2, 0, 0xFFFF, 0xFFFF), Codes(kText),
                   "Tekst koji se ne ponavlja: abcdefghijklmnopqrstuvwxyz"},
        DamageCase{"FirstRecordOfTheTopicCounts", 2,
                   Cat(Index(2, 0, kTextCodes, 7), Index(2, 0, kTextCodes, kLength)), Codes(kText),
                   "Tekst"}),
    [](const testing::TestParamInfo<DamageCase>& c) { return c.param.name; });

TEST_F(ShowHelp, PartOfARecordAtTheEndOfTheIndexIsNoRecord) {
  // The last five bytes begin like a record for topic 2 but are seven short of twelve. Topic 2
  // must not be found, while the whole record before them still counts.
  WriteBytes("KATALOG.NDX", Cat(Index(3, 0, kTextCodes, kLength), {2, 0, 0, 0, 0}));
  WriteBytes("KATALOG.HLW", Codes(kText));
  help_viewer::ShowHelp(2);
  EXPECT_TRUE(screen_.shots.empty());
  screen_.PushKey(keys::kEsc);
  help_viewer::ShowHelp(3);
  EXPECT_EQ(screen_.shots.size(), 1u);
}

TEST_F(HelpFilesTest, CatalogueDirectoryFilesWinOverTheProgramsOwn) {
  std::filesystem::create_directory(dir_ / "KAT");
  std::filesystem::create_directory(dir_ / "BIN");
  // Only an index is written, and an empty one, yet the path of the code file follows it: the
  // presence of the index picks the directory for both.
  WriteBytes("BIN/KATALOG.NDX", {});
  help_viewer::HelpFiles files = help_viewer::HelpFilesIn("H:\\KAT", "H:\\BIN");
  EXPECT_EQ(files.index, "H:\\BIN\\KATALOG.NDX");  // the catalogue has none yet
  EXPECT_EQ(files.codes, "H:\\BIN\\KATALOG.HLW");
  WriteBytes("KAT/KATALOG.NDX", {});
  files = help_viewer::HelpFilesIn("H:\\KAT", "H:\\BIN");
  EXPECT_EQ(files.index, "H:\\KAT\\KATALOG.NDX");
  EXPECT_EQ(files.codes, "H:\\KAT\\KATALOG.HLW");
}

TEST_F(HelpFilesTest, WithoutHelpAnywhereTheCatalogueDirectoryIsNamed) {
  std::filesystem::create_directory(dir_ / "BIN");
  EXPECT_EQ(help_viewer::HelpFilesIn("H:\\", "H:\\BIN").index, "H:\\KATALOG.NDX");
  EXPECT_EQ(help_viewer::HelpFilesIn("H:\\", "").index, "H:\\KATALOG.NDX");
}

TEST(ProgramDirectory, IsTheDosPathOfTheRunningProgram) {
  dos::DriveMapping drive;
  drive.hostRoot = DORVEX_BINARY_DIR "/bin";
  dos::MapDrive('P', drive);
  EXPECT_EQ(dos::ProgramDirectory(), "P:\\");
  // A build tree has no data directory: the data lie beside the programs.
  EXPECT_EQ(dos::ProgramDataDirectory(), "P:\\");
  dos::UnmapDrive('P');
}

}  // namespace
