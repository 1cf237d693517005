// Archive levels read from archives the host's archivers make, from real fixtures and
// from hand-written damaged headers.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "archive_readers/archive.h"
#include "archive_readers/entries.h"
#include "platform/core/bytes.h"
#include "platform/core/cp437.h"
#include "support/file_bytes.h"
#include "support/host_tools.h"
#include "support/local_time.h"
#include "support/rar_writer.h"
#include "support/scoped_env.h"
#include "support/shared_fixtures.h"
#include "text/text.h"

namespace fs = std::filesystem;
using archive_readers::ArchiveKind;
using testing_support::FileBytes;
using testing_support::HaveTool;

namespace {

// Every test reads through here: the archive stays in memory, and the source lives just for this
// one call. A prefix names a level with backslashes and ends in one, as "DOC\\SUB\\"; the empty
// prefix is the top level.
archive_readers::Listing List(const std::string& bytes, ArchiveKind kind,
                              std::string_view prefix = "") {
  archive_readers::MemoryBytes source(bytes);
  return archive_readers::ListArchive(source, kind, prefix);
}

// Gives the names of a level in one flat form for comparing, with "/" after each directory. The
// parent line counts as a directory, so ".." comes out as "../" and a file README stays "README".
std::vector<std::string> Names(const archive_readers::Listing& listing) {
  std::vector<std::string> names;
  // A line and its name share an index. This must be an EXPECT, since an ASSERT cannot stand in a
  // function that returns a value; the loop therefore stops at the shorter list when the sizes
  // differ.
  EXPECT_EQ(listing.names.size(), listing.lines.size());
  for (size_t i = 0; i < listing.lines.size() && i < listing.names.size(); ++i) {
    names.push_back(listing.names[i] + (panel::IsDirectoryLine(listing.lines[i]) ? "/" : ""));
  }
  return names;
}

// The files of every level, walked level by level as the panel walks them ("DOC\\A.TXT").
std::set<std::string> FilesLevelByLevel(const std::string& bytes, ArchiveKind kind,
                                        const std::string& prefix = "") {
  std::set<std::string> files;
  archive_readers::Listing level = List(bytes, kind, prefix);
  for (size_t i = 0; i < level.lines.size(); ++i) {
    // The parent line is a directory line too, so it has to go first, or the walk would descend
    // into "..\\".
    if (panel::IsParentLine(level.lines[i])) continue;
    if (!panel::IsDirectoryLine(level.lines[i])) {
      files.insert(prefix + level.names[i]);
      continue;
    }
    // Each directory is listed anew from the same bytes with a longer prefix: "DOC\\" and SUB give
    // "DOC\\SUB\\". A set hides duplicates, so a file shown twice at one level does not show up
    // here.
    files.merge(FilesLevelByLevel(bytes, kind, prefix + level.names[i] + "\\"));
  }
  return files;
}

// The same from one pass over the headers, and the message of that pass.
std::set<std::string> FilesInOnePass(const std::string& bytes, ArchiveKind kind,
                                     std::string* message = nullptr) {
  std::set<std::string> files;
  archive_readers::MemoryBytes source(bytes);
  // Directories are dropped because FilesLevelByLevel collects files alone; the two sets can then
  // be compared directly. Member paths have backslashes, as the prefixes do.
  std::string said = archive_readers::ListMembers(source, kind, [&](const auto& member) {
    if (!member.directory) files.insert(member.path);
  });
  if (message) *message = said;
  return files;
}

// A folder of members DOC/A.TXT, DOC/SUB/DEEP/C.TXT, README and a long name, made fresh.
class MadeArchive : public ::testing::Test {
 protected:
  // The process number keeps test programs running side by side out of each other's folder, and
  // what an earlier run left under the same number is removed first. The sizes count in the totals
  // below: A.TXT has 6 bytes, C.TXT 16, README 7 and the long name 5.
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("arc-test-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "DOC/SUB/DEEP");
    Write("DOC/A.TXT", "alpha\n");
    Write("DOC/SUB/DEEP/C.TXT", "charlie charlie\n");
    Write("README", "readme\n");
    Write("LONGNAMEFILE.TEXT", "long\n");
  }
  void TearDown() override { fs::remove_all(dir_); }
  void Write(const std::string& name, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before an archiver runs. It makes no directories: the parent of the name must exist already.
    std::ofstream(dir_ / name) << text;
  }
  // Runs the archiver inside the folder so that members are stored with relative names such as
  // DOC/A.TXT. Its output is thrown away and its exit status is not looked at, so a failure shows
  // only in the bytes read back.
  std::string Make(const std::string& command, const std::string& archive) {
    testing_support::Run("cd " + dir_.string() + " && " + command + " >/dev/null 2>&1");
    return FileBytes(dir_ / archive);
  }
  fs::path dir_;
};

// A digit pair after A or R marks a volume, so .A01 and .R00 count while .AVI and .RTF, which
// begin with the same letters, do not. An extension with no name before it, as .RAR, is no
// archive, and small letters count as capitals.
TEST(ArchiveKindOf, ChoosesByExtensionAndVolumeNumber) {
  struct Case {
    const char* name;
    ArchiveKind kind;
  } cases[] = {{"GAME.ZIP", ArchiveKind::kZip},  {"GAME.ARJ", ArchiveKind::kArj},
               {"GAME.A01", ArchiveKind::kArj},  {"GAME.ARC", ArchiveKind::kArc},
               {"GAME.RAR", ArchiveKind::kRar},  {"GAME.R00", ArchiveKind::kRar},
               {"SONG.AVI", ArchiveKind::kNone}, {"NOTES.RTF", ArchiveKind::kNone},
               {"A.R", ArchiveKind::kNone},      {".RAR", ArchiveKind::kNone},
               {"game.zip", ArchiveKind::kZip},  {"README", ArchiveKind::kNone}};
  for (const auto& c : cases) EXPECT_EQ(archive_readers::ArchiveKindOf(c.name), c.kind) << c.name;
}

TEST_F(MadeArchive, ZipShowsImpliedDirectoriesLevelByLevel) {
  if (!HaveTool("zip")) GTEST_SKIP() << "zip is not installed";
  // -D leaves out the entries for directories, so DOC, SUB and DEEP are known only from the paths
  // of the files in them.
  std::string bytes = Make("zip -D -q t.zip DOC/A.TXT DOC/SUB/DEEP/C.TXT README", "t.zip");
  archive_readers::Listing top = List(bytes, ArchiveKind::kZip);
  EXPECT_EQ(top.message, "");
  EXPECT_EQ(Names(top), (std::vector<std::string>{"../", "DOC/", "README"}));
  // Members run parallel to names. The parent line and a directory without an entry of its own
  // have an empty member; a file has its stored name.
  EXPECT_EQ(top.members, (std::vector<std::string>{"", "", "README"}));
  EXPECT_EQ(Names(List(bytes, ArchiveKind::kZip, "DOC\\")),
            (std::vector<std::string>{"../", "SUB/", "A.TXT"}));
  archive_readers::Listing deep = List(bytes, ArchiveKind::kZip, "DOC\\SUB\\DEEP\\");
  EXPECT_EQ(Names(deep), (std::vector<std::string>{"../", "C.TXT"}));
  // The member keeps the whole stored path with its forward slashes, though the level was asked
  // for with backslashes and the line shows just C.TXT.
  EXPECT_EQ(deep.members[1], "DOC/SUB/DEEP/C.TXT");
  EXPECT_EQ(panel::EntryLength(deep.lines[1]), 16);
  EXPECT_EQ(deep.total, 16);
}

// More members than the end record's 16 bits count: zip writes the ZIP64 end record.
TEST_F(MadeArchive, ZipOf70000MembersAtThreeLevels) {
  if (!HaveTool("zip")) GTEST_SKIP() << "zip is not installed";
  fs::create_directories(dir_ / "A/B/C");
  for (const char* level : {"A", "A/B", "A/B/C"}) {
    // Each level gets 23334 files, 0 to 23333, so the three levels hold 70002, above the 65535
    // that 16 bits can count. xargs splits the names over several touch commands where one command
    // line would be too long.
    testing_support::Run("cd '" + (dir_ / level).string() +
                         "' && seq -f F%05g.TXT 0 23333 | xargs touch");
  }
  std::string bytes = Make("zip -q -r big.zip A", "big.zip");
  archive_readers::Listing deepest = List(bytes, ArchiveKind::kZip, "A\\B\\C\\");
  EXPECT_EQ(deepest.message, "");
  // 23334 files and the parent line. The names are indexed below, so a wrong count has to end the
  // test here.
  ASSERT_EQ(deepest.lines.size(), 23335u);
  // The files in archive order, as zipinfo -1 lists them.
  std::vector<std::string> expected{".."};
  std::istringstream peer(testing_support::Run("zipinfo -1 '" + (dir_ / "big.zip").string() + "'"));
  for (std::string line; std::getline(peer, line);) {
    // The prefix has six characters, which substr takes off. The entry "A/B/C/" itself has the
    // prefix as well and is left out by its closing slash, since a level does not list itself.
    if (line.rfind("A/B/C/", 0) == 0 && line.back() != '/') expected.push_back(line.substr(6));
  }
  EXPECT_EQ(deepest.names, expected);
  EXPECT_EQ(deepest.members[1], "A/B/C/" + expected[1]);
  // The middle level has one line more than the deepest: the directory C beside its 23334 files
  // and the parent line.
  EXPECT_EQ(Names(List(bytes, ArchiveKind::kZip, "A\\B\\")).size(), 23336u);
  EXPECT_EQ(Names(List(bytes, ArchiveKind::kZip)), (std::vector<std::string>{"../", "A/"}));
}

// zip -fz writes ZIP64 end records and extra fields even for small members.
TEST_F(MadeArchive, Zip64RecordsAndExtraFields) {
  if (!HaveTool("zip")) GTEST_SKIP() << "zip is not installed";
  std::string bytes = Make("zip -q -fz z.zip README DOC/A.TXT", "z.zip");
  archive_readers::Listing top = List(bytes, ArchiveKind::kZip);
  EXPECT_EQ(top.message, "");
  EXPECT_EQ(Names(top), (std::vector<std::string>{"../", "DOC/", "README"}));
  // The total covers the files of the level shown: the 7 bytes of README, without the 6 of
  // DOC/A.TXT below it.
  EXPECT_EQ(top.total, 7);
}

// zip and arj on Linux store UTF-8 names without saying so (no flag): they show as the
// letters they are, not as the code page 437 reading of their bytes; a name in code page
// 437 itself stays as stored.
TEST_F(MadeArchive, Utf8NamesWithoutTheirFlagShowTheirLetters) {
  Write("\xC3\x9Crlaub.txt", "u");  // Ürlaub.txt in UTF-8
  // The literal is split because a hex escape takes every hex digit that follows it, and the B and
  // E of BER would be read as part of the number.
  Write(
      "\x9A"
      "BER.TXT",
      "c");  // ÜBER.TXT in code page 437
  // The shell patterns find the two files by their plain endings, so the commands themselves hold
  // no bytes outside ASCII.
  struct Case {
    const char* tool;
    const char* command;
    const char* archive;
    ArchiveKind kind;
  } cases[] = {{"zip", "zip -q u.zip *rlaub.txt *BER.TXT", "u.zip", ArchiveKind::kZip},
               {"arj", "arj a u.arj *rlaub.txt *BER.TXT", "u.arj", ArchiveKind::kArj}};
  for (const Case& c : cases) {
    // A missing tool drops its own case and not the whole test, so a host with one of the two
    // still checks that one.
    if (!HaveTool(c.tool)) continue;
    archive_readers::Listing top = List(Make(c.command, c.archive), c.kind);
    // The parent line is skipped, and a set is used because the order of the two files is not the
    // point here.
    std::set<std::string> names(top.names.begin() + 1, top.names.end());
    EXPECT_EQ(names, (std::set<std::string>{"\x9Arlaub.txt",
                                            "\x9A"
                                            "BER.TXT"}))
        << c.tool;
    // The place of the name in the listing is also the place of its member, which must still hold
    // the two UTF-8 bytes C3h 9Ch where the name shows the single byte 9Ah.
    auto utf8 = std::find(top.names.begin(), top.names.end(), "\x9Arlaub.txt");
    ASSERT_NE(utf8, top.names.end());
    EXPECT_EQ(top.members[static_cast<size_t>(utf8 - top.names.begin())], "\xC3\x9Crlaub.txt")
        << "the archiver is given the name as stored";
  }
}

// Writers that set every field of the classic end record to its largest say 0FFFFh for
// the disk too: the ZIP64 record's number counts, and only a disk other than 0 there is a
// spanned set.
TEST_F(MadeArchive, Zip64DiskNumberOfTheClassicRecordAtItsLargest) {
  if (!HaveTool("zip")) GTEST_SKIP() << "zip is not installed";
  std::string bytes = Make("zip -q -fz z.zip README DOC/A.TXT", "z.zip");
  // Both records stand at the end of the archive, so the search runs backwards and member data
  // before them cannot be taken for a signature.
  size_t end = bytes.rfind("PK\x05\x06"), zip64 = bytes.rfind("PK\x06\x06");
  ASSERT_NE(end, std::string::npos);
  ASSERT_NE(zip64, std::string::npos);
  // Offsets 4 and 6 of the end record hold two 16-bit disk numbers, so four bytes of FFh set both
  // to 0FFFFh.
  bytes.replace(end + 4, 4, std::string(4, '\xFF'));  // this disk, the directory's disk
  archive_readers::Listing top = List(bytes, ArchiveKind::kZip);
  EXPECT_EQ(top.message, "");
  EXPECT_EQ(Names(top), (std::vector<std::string>{"../", "DOC/", "README"}));
  // The disk number of the ZIP64 record is a 32-bit little-endian field at offset 16, so setting
  // its lowest byte makes it disk 1. The classic record still says 0FFFFh, which shows that the
  // answer changes with this field alone.
  bytes[zip64 + 16] = 1;
  EXPECT_EQ(List(bytes, ArchiveKind::kZip).message, archive_readers::kSpanned);
}

TEST_F(MadeArchive, EntryLineColumnsAndLongNames) {
  if (!HaveTool("zip")) GTEST_SKIP() << "zip is not installed";
  Write("EXACTLY8.TXT", "12345");
  std::string bytes = Make("zip -q t.zip EXACTLY8.TXT LONGNAMEFILE.TEXT", "t.zip");
  archive_readers::Listing top = List(bytes, ArchiveKind::kZip);
  ASSERT_EQ(top.lines.size(), 3u);
  const std::string& exact = top.lines[1];
  // The name is padded to 8 columns and the extension to 3, and a size of one digit ends at column
  // 24.
  EXPECT_EQ(exact.substr(0, 24), "  EXACTLY8 TXT         5");
  // The stamp starts at column 90 as a plain decimal number and ends the line. Turning it into a
  // number and back gives the same length only if there is no padding before it and nothing after
  // it.
  EXPECT_EQ(exact.size(), 90 + std::to_string(std::stoll(exact.substr(90))).size());
  const std::string& longer = top.lines[2];
  // A long name is not cut but pushes the rest to the right: four characters more in the name and
  // one in the extension move the end of the size from column 24 to 29.
  EXPECT_EQ(longer.substr(0, 29), "  LONGNAMEFILE TEXT         5");
  EXPECT_EQ(archive_readers::ArchiveEntryName(exact), "EXACTLY8.TXT");
  EXPECT_EQ(top.lines[0].substr(0, 25), "  ..            <DIR>    ");
}

// A member's comment from a DOS archiver in CP852 (DORVEX_CODEPAGE=852) shows readably.
TEST(EntryLines, Cp852CommentsShowInTheScreensGlyphs) {
  testing_support::ScopedEnv cp852("DORVEX_CODEPAGE", "852");
  // In code page 852 the byte 9Fh is a c with a caron and A6h a Z with one. The screen's code page
  // has neither, so the plain letters are expected. The literal is split after each escape because
  // the letter a is a hex digit.
  panel::PanelLine line = archive_readers::EntryLine("IGRA.EXE", 0, 1, 0,
                                                     "\x9F"
                                                     "arobnjak i \xA6"
                                                     "aba");
  EXPECT_EQ(panel::LineDescription(line), "carobnjak i Zaba");
}

TEST_F(MadeArchive, ArjListsDirectoriesOnceAndHonoursThePrefix) {
  if (!HaveTool("arj")) GTEST_SKIP() << "arj is not installed";
  Write("DOC/B.TXT", "bravo\n");
  std::string bytes = Make("arj a t.arj DOC/A.TXT DOC/B.TXT README LONGNAMEFILE.TEXT", "t.arj");
  // DOC holds two files but gets one line. Directories stand before files, and the files keep the
  // order in which arj was given them.
  EXPECT_EQ(Names(List(bytes, ArchiveKind::kArj)),
            (std::vector<std::string>{"../", "DOC/", "README", "LONGNAMEFILE.TEXT"}));
  archive_readers::Listing doc = List(bytes, ArchiveKind::kArj, "DOC\\");
  EXPECT_EQ(Names(doc), (std::vector<std::string>{"../", "A.TXT", "B.TXT"}));
  EXPECT_EQ(doc.members[2], "DOC/B.TXT");
  // Both files have 6 bytes.
  EXPECT_EQ(doc.total, 12);
  archive_readers::MemoryBytes source(bytes);
  EXPECT_FALSE(archive_readers::IsMultiVolume(source, ArchiveKind::kArj));
}

// One pass gives every member of every level at once, with the path the archive stores.
TEST_F(MadeArchive, EveryMemberInOnePassIsWhatTheLevelsHold) {
  if (!HaveTool("zip") || !HaveTool("arj") || !HaveTool("arc")) {
    GTEST_SKIP() << "zip, arj or arc is not installed";
  }
  // Paths are compared with backslashes, though the archivers are given and store forward slashes.
  const std::set<std::string> all{"DOC\\A.TXT", "DOC\\SUB\\DEEP\\C.TXT", "README"};
  for (const auto& [command, archive, kind] :
       {std::tuple{"zip -q t.zip DOC/A.TXT DOC/SUB/DEEP/C.TXT README", "t.zip", ArchiveKind::kZip},
        std::tuple{"arj a t.arj DOC/A.TXT DOC/SUB/DEEP/C.TXT README", "t.arj",
                   ArchiveKind::kArj}}) {
    std::string bytes = Make(command, archive);
    // Starts out filled, so that an empty message afterwards can only come from the pass itself.
    std::string message = "unset";
    EXPECT_EQ(FilesInOnePass(bytes, kind, &message), all) << archive;
    EXPECT_EQ(message, "");
    EXPECT_EQ(FilesLevelByLevel(bytes, kind), all) << archive;
  }
  // Without -D, zip stores an entry for each directory, which the pass reports as a member of its
  // own; the archives above were made from named files and have none.
  const std::string tree = Make("zip -q -r r.zip DOC", "r.zip");
  archive_readers::MemoryBytes zip(tree);
  std::vector<archive_readers::Member> members;
  archive_readers::ListMembers(zip, ArchiveKind::kZip,
                               [&](const auto& m) { members.push_back(m); });
  auto deep = std::find_if(members.begin(), members.end(),
                           [](const auto& m) { return m.path == "DOC\\SUB\\DEEP\\C.TXT"; });
  ASSERT_NE(deep, members.end());
  EXPECT_EQ(deep->stored, "DOC/SUB/DEEP/C.TXT");
  EXPECT_EQ(deep->size, 16u);
  EXPECT_FALSE(deep->directory);
  EXPECT_EQ(
      std::count_if(members.begin(), members.end(), [](const auto& m) { return m.directory; }),
      3);  // DOC/, DOC/SUB/ and DOC/SUB/DEEP/ as zip -r stores them
  // arc keeps no paths, so DOC/A.TXT comes back as plain A.TXT.
  EXPECT_EQ(FilesInOnePass(Make("arc a t.arc README DOC/A.TXT", "t.arc"), ArchiveKind::kArc),
            (std::set<std::string>{"A.TXT", "README"}));
}

TEST_F(MadeArchive, ArcListsFlatNames) {
  if (!HaveTool("arc")) GTEST_SKIP() << "arc is not installed";
  std::string bytes = Make("arc a t.arc README DOC/A.TXT", "t.arc");
  archive_readers::Listing listing = List(bytes, ArchiveKind::kArc);
  // README is named first in the command, yet A.TXT is listed first.
  EXPECT_EQ(Names(listing), (std::vector<std::string>{"../", "A.TXT", "README"}));
  EXPECT_EQ(listing.total, 13);
}

// An offset near 2^64 after a read that filled the window reads nothing (the sum of
// offset and size once wrapped round into the window).
TEST(ArchiveReaders, BufferedBytesRefuseOffsetsBeyondTheFile) {
  archive_readers::MemoryBytes memory("abcdef");
  archive_readers::BufferedBytes bytes(memory);
  char c[2] = {};
  // This read has to succeed before the rest means anything: it fills the window that the huge
  // offsets are then measured against.
  ASSERT_TRUE(bytes.Read(1, c, 1));
  EXPECT_EQ(c[0], 'b');
  // The window starts at 1, so the distance 2^64 - 2 and the size 2 add up to 2^64, which wraps to
  // 0 and would look like a place inside the window.
  EXPECT_FALSE(bytes.Read(UINT64_MAX, c, 2));  // 2^64 - 2 past the window's start, and 2
  // Here the distance and size reach just 2^64 - 1 and do not wrap, but the offset and size do, so
  // a check against the file's length must not add them either.
  EXPECT_FALSE(bytes.Read(UINT64_MAX, c, 1));
  // One byte is left at offset 5. A read gives all that was asked for or fails; it is never
  // shortened.
  EXPECT_FALSE(bytes.Read(5, c, 2));
}

TEST(ArchiveReaders, WrongSignaturesGiveTheirMessages) {
  std::string junk(100, 'x');
  EXPECT_EQ(List(junk, ArchiveKind::kZip).message, archive_readers::kNotZip);
  EXPECT_EQ(List(junk, ArchiveKind::kArj).message, archive_readers::kNotArj);
  EXPECT_EQ(List(junk, ArchiveKind::kRar).message, archive_readers::kNotRar);
  // A spanned set opens with this mark. It is looked at even though no end record can be found, so
  // the message is about spanning and not about a wrong file type.
  EXPECT_EQ(List(std::string("PK\x07\x08", 4) + junk, ArchiveKind::kZip).message,
            archive_readers::kSpanned);
  // With no kind there is not even a parent line.
  EXPECT_TRUE(List(junk, ArchiveKind::kNone).lines.empty());
}

TEST_F(MadeArchive, ZipCutShortOrDamagedStopsWithAMessage) {
  if (!HaveTool("zip")) GTEST_SKIP() << "zip is not installed";
  std::string bytes = Make("zip -q t.zip README DOC/A.TXT", "t.zip");
  size_t central = bytes.find("PK\x01\x02");
  ASSERT_NE(central, std::string::npos);
  std::string damaged = bytes;
  // Breaks the signature of the first directory header while the end record still points to it, so
  // the directory is found but cannot be read.
  damaged[central + 2] = 9;
  EXPECT_EQ(List(damaged, ArchiveKind::kZip).message, archive_readers::kDamaged);
  // The cut falls inside the first directory header and takes the end record with it. The file
  // still begins as a ZIP does, so it is called cut short and not of another type.
  EXPECT_EQ(List(bytes.substr(0, central + 10), ArchiveKind::kZip).message,
            archive_readers::kCutShort);
}

// A RAR 1.5-4 block of the given type, flags, header size and added data size.
std::string RarBlock(uint8_t type, uint16_t flags, uint16_t size, uint32_t added = 0) {
  // At least 11 bytes, so that the added size can be written at 7 for the shortest header too. The
  // end of the function cuts back to the stated size but never below the 7-byte base: a stated
  // size of 3 gives 7 bytes that claim to be 3.
  std::string b(std::max<size_t>(size, 11), '\0');
  auto p = reinterpret_cast<uint8_t*>(b.data());
  p[2] = type;
  core::PutU16(p + 3, flags);
  core::PutU16(p + 5, size);
  core::PutU32(p + 7, added);
  return b.substr(0, std::max<size_t>(size, 7));
}

// The fixed part takes 32 bytes and the name follows it. For "DIR\\A.TXT" with 3 packed bytes the
// header is 32 + 9 = 41 bytes long and the block 44 with its data. The packed size is also the
// number of data bytes added, so the next block starts where the header says.
std::string RarFile(const std::string& name, uint32_t packed, uint32_t unpacked,
                    uint16_t flags = 0) {
  std::string b = RarBlock(0x74, flags, static_cast<uint16_t>(32 + name.size()), packed);
  auto p = reinterpret_cast<uint8_t*>(b.data());
  core::PutU32(p + 11, unpacked);
  core::PutU16(p + 26, static_cast<uint16_t>(name.size()));
  return b.replace(32, name.size(), name) + std::string(packed, 'd');
}

// The length is given because the mark ends in a zero byte, which would otherwise end the string.
const std::string kRarMark("Rar!\x1a\x07\x00", 7);

TEST(RarReader, HandWrittenBlocksDamagedAndCutShort) {
  std::string main = RarBlock(0x73, 0, 13);
  // The service block's five bytes must be stepped over to reach the files. DIR is implied by the
  // first file and stored again as a directory (flags E0h), yet shows once. C.TXT stands after the
  // end block 7Bh and must not show.
  std::string good = kRarMark + main + RarBlock(0x7A, 0x8000, 11, 5) + "sssss" +
                     RarFile("DIR\\A.TXT", 3, 30) + RarFile("B.TXT", 2, 20, 0x02) +
                     RarFile("DIR", 0, 0, 0xE0) + RarBlock(0x7B, 0, 7) + RarFile("C.TXT", 1, 1);
  archive_readers::Listing top = List(good, ArchiveKind::kRar);
  EXPECT_EQ(Names(top), (std::vector<std::string>{"../", "DIR/", "B.TXT"}));
  archive_readers::MemoryBytes source(good);
  // Flag 02h on B.TXT says that the file goes on in the next volume.
  EXPECT_TRUE(archive_readers::IsMultiVolume(source, ArchiveKind::kRar));
  // A packed size far beyond the file, a header size below the base header, a cut:
  // each ends the list quietly.
  for (const std::string& bad :
       {kRarMark + main + RarFile("A", 0, 1).substr(0, 20),
        kRarMark + main + RarBlock(0x74, 0, 3) + RarFile("A", 0, 1),
        kRarMark + main + RarBlock(0x7A, 0x8000, 11, 0xFFFFFFF0) + RarFile("A", 0, 1)}) {
    EXPECT_EQ(Names(List(bad, ArchiveKind::kRar)), (std::vector<std::string>{"../"}));
  }
  // Flag 80h of the main header says that the headers after it are encrypted, so there is nothing
  // to list and a message is given instead.
  EXPECT_EQ(List(kRarMark + RarBlock(0x73, 0x80, 13), ArchiveKind::kRar).message,
            archive_readers::kEncrypted);
  // High unpacked sizes (flag 100h) of 2^63 and more: the total stops at the largest sum.
  std::string huge = kRarMark + main;
  for (const char* name : {"A", "B", "C"}) {
    // Flag 100h puts two more 32-bit fields before the name, the high halves of the packed size at
    // 32 and of the unpacked size at 36. The name then starts at 40, and one letter makes the
    // header 41 bytes.
    std::string file = RarBlock(0x74, 0x100, 41, 0);
    auto p = reinterpret_cast<uint8_t*>(file.data());
    core::PutU32(p + 11, 0xFFFFFFFF);
    // With both halves full the unpacked size is 2^64 - 1, too large for the signed total even
    // before the second file is added.
    core::PutU32(p + 36, 0xFFFFFFFF);
    core::PutU16(p + 26, 1);
    file[40] = name[0];
    huge += file;
  }
  archive_readers::Listing big = List(huge, ArchiveKind::kRar);
  EXPECT_EQ(Names(big), (std::vector<std::string>{"../", "A", "B", "C"}));
  EXPECT_EQ(big.total, INT64_MAX);
}

// Reads the decimal stamp from column 90 to the end of the line. A line shorter than that, or
// without digits there, throws and fails the test.
uint32_t LineStamp(const panel::PanelLine& line) {
  return static_cast<uint32_t>(std::stol(line.substr(90)));
}

// RAR 5 keeps a file's modification time in the file-time record of its extra area, in
// Windows or Unix form; the header's own time serves where there is no record.
TEST(Rar5Reader, TimesFromTheFileTimeRecord) {
  using testing_support::Rar5Member;
  time_t t = testing_support::LocalTime(2024, 3, 5, 14, 22, 10);
  // Windows time counts units of 100 nanoseconds, so this is one unit short of the next second.
  // Rounding up would give second 11, and the part has to be dropped.
  uint64_t windows = testing_support::WindowsTime(t) + 9'999'999u;  // a part of a second
  // The DOS stamp packs the year from 1980 (44 for 2024), month, day, hour, minute and half the
  // seconds, so 10 seconds are stored as 5. It is local time, hence LocalTime above.
  uint32_t stamp = (44u << 25) | (3u << 21) | (5u << 16) | (14u << 11) | (22u << 5) | 5u;
  std::string bytes = testing_support::StoredRar5(
      {Rar5Member{
           .name = "WIN.TXT", .data = "w", .times = testing_support::Rar5WindowsTime(windows)},
       Rar5Member{.name = "UNIX.TXT",
                  .data = "u",
                  .times = testing_support::Rar5UnixTime(static_cast<uint32_t>(t))},
       Rar5Member{.name = "HEADER.TXT", .data = "h", .headerTime = static_cast<uint32_t>(t)},
       Rar5Member{.name = "NONE.TXT", .data = "n"},
       Rar5Member{.name = "DOC/IN.TXT",
                  .data = "in",
                  .times = testing_support::Rar5UnixTime(static_cast<uint32_t>(t))}});
  archive_readers::Listing top = List(bytes, ArchiveKind::kRar);
  EXPECT_EQ(top.message, "");
  ASSERT_EQ(Names(top), (std::vector<std::string>{"../", "DOC/", "WIN.TXT", "UNIX.TXT",
                                                  "HEADER.TXT", "NONE.TXT"}));
  for (size_t i = 2; i < 5; ++i) {
    EXPECT_EQ(LineStamp(top.lines[i]), stamp) << top.names[i];
    EXPECT_EQ(top.lines[i].substr(25, 13), text::StampText(stamp)) << top.names[i];
  }
  // NONE.TXT has neither a record nor a header time, and its stamp is zero.
  EXPECT_EQ(LineStamp(top.lines[5]), 0u);
  // Four files of one byte each; the two bytes of DOC/IN.TXT belong to the level below.
  EXPECT_EQ(top.total, 4);
}

// A header cut by the end of the file, one whose fields cannot be read and data beyond
// the file each end the list with a message; the members of whole headers stay.
TEST(Rar5Reader, DamagedOrCutHeadersGiveAMessage) {
  using testing_support::Rar5Member;
  using testing_support::Vint;
  std::string good = testing_support::StoredRar5({Rar5Member{.name = "A.TXT", .data = "aaaa"}});
  // The same end block that closes the archive, built here for its length. With it cut off, body
  // ends after the data of A.TXT and further blocks can be put behind it.
  std::string end = testing_support::Rar5Block(Vint(5) + Vint(0) + Vint(0));
  std::string body = good.substr(0, good.size() - end.size());
  // The cases take archives apart with substr(8), which drops the 8-byte signature so that the
  // blocks can follow body. In the hand-made headers the first number is the block type and the
  // second its flags: flag 1 announces an extra area, here of 90 bytes in a header of a few, and
  // the name case claims 200 bytes but holds one.
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
    // A.TXT alone unless a case says otherwise. When only the data of B.TXT is cut its header is
    // whole, so that case lists both.
    std::vector<std::string> listed = {"A.TXT"};
  } cases[] = {
      {"cut in a header",
       body + testing_support::StoredRar5({Rar5Member{.name = "B.TXT", .data = "b"}}).substr(8, 30),
       archive_readers::kCutShort},
      {"a size of no end", body + std::string("\0\0\0\0\xff\xff\xff", 7) + std::string(40, 'x'),
       archive_readers::kDamaged},
      {"no fields", body + testing_support::Rar5Block(Vint(2) + Vint(0)),
       archive_readers::kDamaged},
      {"a name beyond its header",
       body + testing_support::Rar5Block(Vint(2) + Vint(0) + Vint(0) + Vint(1) + Vint(0) + Vint(0) +
                                         Vint(0) + Vint(200) + "X"),
       archive_readers::kDamaged},
      {"an extra area larger than the header",
       body + testing_support::Rar5Block(Vint(2) + Vint(1) + Vint(90) + Vint(0)),
       archive_readers::kDamaged},
      {"a time record cut",
       body + testing_support::StoredRar5(
                  {Rar5Member{.name = "B.TXT", .data = "b", .times = Vint(2) + "ab"}})
                  .substr(8),
       archive_readers::kDamaged},
      {"data beyond the file",
       body + testing_support::StoredRar5({Rar5Member{.name = "B.TXT", .data = "bbbbbbbb"}})
                  .substr(8, 40),
       archive_readers::kCutShort,
       {"A.TXT", "B.TXT"}},
  };
  for (const Case& c : cases) {
    archive_readers::Listing listing = List(c.bytes, ArchiveKind::kRar);
    EXPECT_EQ(listing.message, c.message) << c.what;
    // The names are compared without "..": a list that ends in one of these messages has no parent
    // line.
    EXPECT_EQ(listing.names, c.listed) << c.what;
  }
  // The undamaged archive gives no message, so the messages above come from what was added behind
  // body.
  EXPECT_EQ(List(good, ArchiveKind::kRar).message, "");
}

// Every ZIP and RAR among the fixtures lists with ".." first (peer_listing_test compares
// their lines with the host's listers).
TEST(ArchiveFixtures, EveryFixtureListsWithTheParentFirst) {
  DORVEX_SHARED_FIXTURE_OR_SKIP(root, "archives");
  int listed = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    ArchiveKind kind = archive_readers::ArchiveKindOf(entry.path().filename().string());
    if (kind != ArchiveKind::kZip && kind != ArchiveKind::kRar) continue;
    const std::string bytes = FileBytes(entry.path());
    archive_readers::Listing listing = List(bytes, kind);
    // Damaged, encrypted or spanned fixtures are passed over and not counted, since the parent
    // line is expected only of a list without a message.
    if (!listing.message.empty()) continue;
    ASSERT_FALSE(listing.lines.empty()) << entry.path();
    EXPECT_TRUE(panel::IsParentLine(listing.lines[0])) << entry.path();
    // The two ways through the headers check each other on real archives: a member lost at some
    // level, or filed under another path, makes the sets differ.
    EXPECT_EQ(FilesInOnePass(bytes, kind), FilesLevelByLevel(bytes, kind)) << entry.path();
    ++listed;
  }
  // Keeps the test from passing when the loop found hardly anything to list.
  EXPECT_GT(listed, 20);
}

TEST(ArchiveFixtures, LastPartOfASpannedZipGivesAMessage) {
  DORVEX_SHARED_FIXTURE_OR_SKIP(zip, "archives/sharpcompress/Infozip.nocomp.multi.zip");
  EXPECT_EQ(List(FileBytes(zip), ArchiveKind::kZip).message, archive_readers::kSpanned);
}

TEST(ArchiveFixtures, RarVolumesContinueUntilTheLast) {
  DORVEX_SHARED_FIXTURE_OR_SKIP(dir, "archives/sharpcompress");
  for (int part = 1; part <= 7; ++part) {
    std::string bytes = FileBytes(dir / ("Rar4.multi.part0" + std::to_string(part) + ".rar"));
    archive_readers::MemoryBytes source(bytes);
    // Parts 1 to 6 say that another volume follows and part 7 does not, so the answer comes from
    // the headers of each part and not from its name.
    EXPECT_EQ(archive_readers::IsMultiVolume(source, ArchiveKind::kRar), part < 7) << part;
  }
  std::string last = FileBytes(dir / "Arj.store.split.a05"),
              first = FileBytes(dir / "Arj.store.split.arj");
  archive_readers::MemoryBytes lastBytes(last), firstBytes(first);
  // In an ARJ set the .arj file is the first volume and the numbered ones follow, so here the last
  // is .a05.
  EXPECT_TRUE(archive_readers::IsMultiVolume(firstBytes, ArchiveKind::kArj));
  EXPECT_FALSE(archive_readers::IsMultiVolume(lastBytes, ArchiveKind::kArj));
}

TEST(ArchiveFixtures, Rar5AndUnicodeNames) {
  DORVEX_SHARED_FIXTURE_OR_SKIP(rar5, "archives/rar-test-files/testfile.rar5.rar");
  EXPECT_EQ(Names(List(FileBytes(rar5), ArchiveKind::kRar)),
            (std::vector<std::string>{"../", "testfile.txt"}));
}

TEST(ArchiveFixtures, RarListingAgreesWithUnrar) {
  DORVEX_SHARED_FIXTURE_OR_SKIP(rar, "archives/libarchive/test_read_format_rar.rar");
  archive_readers::Listing listing = List(FileBytes(rar), ArchiveKind::kRar);
  EXPECT_EQ(Names(listing),
            (std::vector<std::string>{"../", "testemptydir/", "testdir/", "test.txt", "testlink"}));
  EXPECT_EQ(panel::EntryLength(listing.lines[3]), 20);
  EXPECT_EQ(Names(List(FileBytes(rar), ArchiveKind::kRar, "testdir\\")),
            (std::vector<std::string>{"../", "test.txt"}));
}

}  // namespace

namespace {

// RAR 1.5 and 2 keep a file's comment in its header; it is the line's description.
TEST(ArchiveFixtures, Rar15FileCommentsAreDescriptions) {
  struct Case {
    const char* file;
    const char* comment;
  };
  for (const Case& c : {Case{"archives/rarfile/rar15-comment.rar", "file1comment -----"},
                        Case{"archives/rarfile/rar202-comment-nopsw.rar", "file1comment"}}) {
    DORVEX_SHARED_FIXTURE_OR_SKIP(rar, c.file);
    archive_readers::Listing listing = List(FileBytes(rar), ArchiveKind::kRar);
    ASSERT_GE(listing.lines.size(), 2u) << c.file;
    EXPECT_EQ(listing.names[1], "FILE1.TXT") << c.file;
    EXPECT_EQ(panel::LineDescription(listing.lines[1]), c.comment) << c.file;
    EXPECT_TRUE(listing.totalsLine);
  }
}

// The progress hears of the first line and of every 256th after it, not of each member.
TEST_F(MadeArchive, ProgressIsToldNowAndThen) {
  if (!HaveTool("zip")) GTEST_SKIP() << "zip is not installed";
  fs::create_directories(dir_ / "MANY");
  // 600 empty files, the entry for MANY and README make 602 headers, though the top level shows
  // just three lines.
  for (int i = 0; i < 600; ++i) Write("MANY/F" + std::to_string(i), "");
  std::string bytes = Make("zip -q -r many.zip MANY README", "many.zip");
  archive_readers::MemoryBytes source(bytes);
  std::vector<std::string> told;
  archive_readers::Listing top = archive_readers::ListArchive(
      source, ArchiveKind::kZip, "", [&](const std::string& name) { told.push_back(name); });
  EXPECT_EQ(Names(top), (std::vector<std::string>{"../", "MANY/", "README"}));
  // The progress counts headers read, not lines shown, and gets the name as this level shows it:
  // MANY, not MANY/F255.
  EXPECT_EQ(told, (std::vector<std::string>(3, "MANY")));  // lines 1, 257 and 513 of 602
  // A ZIP listing leaves this flag off, where the RAR listings above set it.
  EXPECT_FALSE(top.totalsLine);
}

}  // namespace
