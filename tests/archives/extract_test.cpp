// Taking one member out of an archive through the configured archiver, on a DOS drive:
// into a fresh directory below TMP_PATH, members deep down and with awkward names, from an
// image drive, and what happens when the archiver is missing or fails.
#include "archives/extract.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "archive_readers/member_path.h"
#include "config/config.h"
#include "platform/swap/swap.h"
#include "support/host_root_drive.h"
#include "support/host_tools.h"
#include "support/le_bytes.h"
#include "support/rar_writer.h"
#include "support/shared_fixtures.h"
#include "support/temp_drive.h"
#include "support/test_medium.h"
#include "support/wait_script.h"

namespace {

using archive_readers::ArchiveKind;
using testing_support::HostRootDrive;
using testing_support::ScriptedScreen;

TEST(SafeMemberPath, RefusesPathsThatLeaveTheDirectory) {
  for (const char* good : {"A.TXT", "DOC/SUB/DEEP.TXT", "-DASH.TXT", "a..b", "DOC\\X"}) {
    EXPECT_TRUE(archive_readers::SafeMemberPath(good)) << good;
  }
  for (const char* bad : {"", "../x", "DOC/../../x", "/etc/passwd", "\\X", "..", "A\nB", "A\x7f"}) {
    EXPECT_FALSE(archive_readers::SafeMemberPath(bad)) << bad;
  }
}

// One configured archiver. The archive holds DOC/SUB/DEEP.TXT (DEEP.TXT for ARC, which
// keeps no directories) and -DASH.TXT; RAR comes from a fixture made by RAR itself, or is
// written by the tests (nothing free writes RAR).
struct ArchiverCase {
  const char* name;
  ArchiveKind kind;
  const char* archiver;  // the host program configured
  const char* maker;     // the command that makes PACK.* in SRC; "" the RAR fixture,
                         // "written" the RAR the tests write
  const char* file;
  const char* deepLevel;
  const char* deepName;
  const char* deepText;
  std::string config::CatalogueConfig::*setting;
  bool longNames = true;  // the archive holds sub/with space/long fn.txt and
                          // longmembername.text (ARC holds 8.3 names only)
};

const ArchiverCase kCases[] = {
    {"Unzip", ArchiveKind::kZip, "unzip",
     "zip -q ../PACK.ZIP DOC/SUB/DEEP.TXT 'sub/with space/long fn.txt' longmembername.text -- "
     "-DASH.TXT",
     "PACK.ZIP", "DOC\\SUB\\", "DEEP.TXT", "two levels down\n",
     &config::CatalogueConfig::UNZIP_PATH},
    {"Arj", ArchiveKind::kArj, "arj",
     "arj a ../PACK.ARJ DOC/SUB/DEEP.TXT 'sub/with space/long fn.txt' longmembername.text -- "
     "-DASH.TXT",
     "PACK.ARJ", "DOC\\SUB\\", "DEEP.TXT", "two levels down\n", &config::CatalogueConfig::ARJ_PATH},
    {"Arc", ArchiveKind::kArc, "arc",
     "cd DOC/SUB && arc a ../../../PACK.ARC DEEP.TXT ../../-DASH.TXT", "PACK.ARC", "", "DEEP.TXT",
     "two levels down\n", &config::CatalogueConfig::ARC_PATH, false},
    {"Nomarch", ArchiveKind::kArc, "nomarch",
     "cd DOC/SUB && arc a ../../../PACK.ARC DEEP.TXT ../../-DASH.TXT", "PACK.ARC", "", "DEEP.TXT",
     "two levels down\n", &config::CatalogueConfig::ARC_PATH, false},
    {"UnrarFree", ArchiveKind::kRar, "unrar-free", "", "PACK.RAR", "sub\\dir2\\", "file2.txt",
     "file2\n", &config::CatalogueConfig::RAR_PATH},
    {"UnrarFreeWritten", ArchiveKind::kRar, "unrar-free", "written", "PACK.RAR", "DOC\\SUB\\",
     "DEEP.TXT", "two levels down\n", &config::CatalogueConfig::RAR_PATH},
    // Debian's unrar may be unrar-free under another name, told by the file it links to.
    {"Unrar", ArchiveKind::kRar, "unrar", "written", "PACK.RAR", "DOC\\SUB\\", "DEEP.TXT",
     "two levels down\n", &config::CatalogueConfig::RAR_PATH},
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing case would be shown as raw bytes.
void PrintTo(const ArchiverCase& c, std::ostream* os) {
  *os << c.name;
}

class Extract : public ::testing::TestWithParam<ArchiverCase> {
 protected:
  void SetUp() override {
    const ArchiverCase& c = GetParam();
    std::string maker = c.maker, tool = maker.substr(0, maker.find(' '));
    if (tool == "cd") tool = "arc";
    if (tool.empty() || tool == "written") tool = c.archiver;
    for (const std::string& needed : {tool, std::string(c.archiver)}) {
      if (!testing_support::HaveTool(needed.c_str())) GTEST_SKIP() << needed << " is not installed";
    }
    drive.Dir("TMP");
    if (maker == "written") {
      drive.File(c.file, testing_support::StoredRar({{"DOC\\SUB\\DEEP.TXT", "two levels down\n"},
                                                     {"sub\\with space\\long fn.txt", "long fn\n"},
                                                     {"longmembername.text", "long member\n"},
                                                     {"-DASH.TXT", "dash\n"}}));
    } else if (!maker.empty()) {
      drive.Dir("SRC/DOC/SUB");
      drive.File("SRC/DOC/SUB/DEEP.TXT", "two levels down\n");
      drive.File("SRC/-DASH.TXT", "dash\n");
      drive.Dir("SRC/sub/with space");
      std::ofstream(drive.Host("SRC/sub/with space/long fn.txt")) << "long fn\n";
      std::ofstream(drive.Host("SRC/longmembername.text")) << "long member\n";
      testing_support::Run("cd '" + drive.Host("SRC") + "' && " + c.maker + " >/dev/null 2>&1");
    } else {
      DORVEX_SHARED_FIXTURE_OR_SKIP(rar, "archives/rarfile/rar3-subdirs.rar");
      std::filesystem::copy_file(rar, drive.Host(c.file));
    }
    ASSERT_TRUE(std::filesystem::exists(drive.Host(c.file))) << c.maker;
    config::Config() = {};
    config::Config().TMP_PATH = drive.Dos("TMP");
    std::string host = testing_support::Run(std::string("command -v ") + c.archiver);
    config::Config().*c.setting = dos::DosPathOf(host.substr(0, host.find('\n')));
    ASSERT_FALSE((config::Config().*c.setting).empty());
    archive = drive.Dos(c.file);
  }
  // Lists the level and gives its line of the name.
  panel::PanelLine LineOf(const std::string& prefix, const std::string& name) {
    session.level = archive_readers::ListArchiveFile(archive, GetParam().kind, prefix);
    for (size_t i = 0; i < session.level.names.size(); ++i) {
      if (session.level.names[i] == name) return session.level.lines[i];
    }
    ADD_FAILURE() << name << " not listed at " << prefix;
    return {};
  }
  archives::ExtractedMember Take(const panel::PanelLine& line) {
    return archives::ExtractArchiveMember(session, line, GetParam().kind, archive);
  }
  // The member's file as it came out: its host name and its bytes.
  static std::string HostName(const archives::ExtractedMember& out) {
    std::string host = dos::HostPath(out.file);
    return host.substr(host.rfind('/') + 1);
  }
  static std::string Bytes(const archives::ExtractedMember& out) {
    dos::RecordFile f(1);
    std::string bytes(256, '\0');
    if (f.OpenRead(out.file) != 0) return "(missing)";
    bytes.resize(f.ReadSome(bytes.data(), static_cast<uint32_t>(bytes.size())));
    return bytes;
  }
  HostRootDrive hostRoot;
  testing_support::TempDrive drive;
  ScriptedScreen screen;
  archives::ArchiveSession session;
  std::string archive;
};

TEST_P(Extract, MemberTwoLevelsDownByTheArchiverIntoAFreshDirectoryRemovedAfterwards) {
  const ArchiverCase& c = GetParam();
  panel::PanelLine line = LineOf(c.deepLevel, c.deepName);
  drive.File(std::string("TMP/") + c.deepName, "an older file of the same name");
  archives::ExtractedMember out = Take(line);
  ASSERT_FALSE(out.directory.empty());
  EXPECT_EQ(screen.Waits(), 0u) << "a message: " << screen.Row(0, 12);
  EXPECT_EQ(out.directory.rfind(drive.Dos("TMP\\"), 0), 0u) << out.directory;
  EXPECT_EQ(out.file.rfind(out.directory + "\\", 0), 0u) << out.file;
  EXPECT_EQ(Bytes(out), c.deepText);
  EXPECT_EQ(drive.Read(std::string("TMP/") + c.deepName), "an older file of the same name");
  swap::RemoveChildDirectory(out.directory);
  EXPECT_FALSE(dos::DirExists(out.directory));
}

TEST_P(Extract, NameBeginningWithADash) {
  if (!*GetParam().maker) GTEST_SKIP() << "the RAR fixture holds no name with a dash";
  panel::PanelLine line = LineOf("", "-DASH.TXT");
  archives::ExtractedMember out = Take(line);
  ASSERT_FALSE(out.directory.empty());
  EXPECT_EQ(screen.Waits(), 0u) << "a message: " << screen.Row(0, 12);
  EXPECT_EQ(HostName(out), "-DASH.TXT");
  EXPECT_EQ(Bytes(out), "dash\n");
  swap::RemoveChildDirectory(out.directory);
}

// Long names, blanks in the path, lower case: the archiver is handed the member's path as
// stored and the file comes out under the member's real name, by the archiver and by the
// fallback alike.
TEST_P(Extract, LongAndBlankNamesComeOutUnderTheirRealNames) {
  const ArchiverCase& c = GetParam();
  if (!c.longNames) GTEST_SKIP() << "ARC holds 8.3 names only";
  struct Member {
    const char* level;
    const char* name;
    const char* text;
  };
  std::vector<Member> members = {{"sub\\with space\\", "long fn.txt", "long fn\n"}};
  if (*c.maker) members.push_back({"", "longmembername.text", "long member\n"});
  bool fallback = c.kind == ArchiveKind::kZip || c.kind == ArchiveKind::kRar;
  const std::string configured = config::Config().*c.setting;
  for (const std::string& program :
       {configured, fallback ? drive.Dos("NOPE\\ARCHIVER") : std::string()}) {
    if (program.empty()) continue;
    config::Config().*c.setting = program;
    for (const Member& m : members) {
      SCOPED_TRACE(program + " " + m.name);
      panel::PanelLine line = LineOf(m.level, m.name);
      screen.Script({{"", {keys::kEnter}}});
      archives::ExtractedMember out = Take(line);
      ASSERT_FALSE(out.directory.empty()) << screen.Row(0, 12);
      EXPECT_EQ(screen.Waits(), program == configured ? 0u : 1u) << screen.Row(0, 12);
      EXPECT_EQ(HostName(out), m.name);
      EXPECT_EQ(Bytes(out), m.text);
      swap::RemoveChildDirectory(out.directory);
    }
  }
  EXPECT_TRUE(std::filesystem::is_empty(drive.Host("TMP")));
}

TEST_P(Extract, ArchiveOnAnImageDriveIsCopiedForTheArchiver) {
  if (!testing_support::HaveTool("mkfs.fat")) GTEST_SKIP() << "mkfs.fat is not installed";
  const ArchiverCase& c = GetParam();
  testing_support::TestMedium image(testing_support::MediumKind::kFatImage, 'F', "", 1, 2);
  image.Put(c.file, drive.Read(c.file));
  archive = image.Dos(c.file);
  panel::PanelLine line = LineOf(c.deepLevel, c.deepName);
  archives::ExtractedMember out = Take(line);
  ASSERT_FALSE(out.directory.empty());
  EXPECT_EQ(screen.Waits(), 0u) << "a message: " << screen.Row(0, 12);
  EXPECT_EQ(Bytes(out), c.deepText);
  swap::RemoveChildDirectory(out.directory);
  EXPECT_TRUE(std::filesystem::is_empty(drive.Host("TMP"))) << "the copy stayed behind";
}

// Missing, and present but failing (false exits 1 and writes nothing): a message naming
// it, then ZIP and RAR members come out all the same, decompressed in-process.
TEST_P(Extract, ArchiverMissingOrFailingIsNamedAndZipAndRarFallBack) {
  const ArchiverCase& c = GetParam();
  std::string falseProgram = dos::DosPathOf("/bin/false");
  for (const std::string& program : {drive.Dos("NOPE\\ARCHIVER"), falseProgram}) {
    SCOPED_TRACE(program);
    config::Config().*c.setting = program;
    panel::PanelLine line = LineOf(c.deepLevel, c.deepName);
    screen.Script({{"", {keys::kEnter}}, {"", {keys::kEnter}}});
    archives::ExtractedMember out = Take(line);
    ASSERT_GE(screen.Waits(), 1u);
    EXPECT_TRUE(screen.Shows(0, program)) << screen.Row(0, 12);
    EXPECT_TRUE(screen.Shows(0, program == falseProgram ? "nije raspakirao" : "Nema arhivera"))
        << screen.Row(0, 12);
    if (c.kind == ArchiveKind::kZip || c.kind == ArchiveKind::kRar) {
      EXPECT_EQ(screen.Waits(), 1u);
      ASSERT_FALSE(out.directory.empty());
      EXPECT_EQ(Bytes(out), c.deepText);
    } else {
      EXPECT_EQ(out.directory, "");
      EXPECT_TRUE(screen.Shows(1, "Raspakiranje nije uspjelo"));
    }
    swap::RemoveChildDirectory(out.directory);
    EXPECT_TRUE(std::filesystem::is_empty(drive.Host("TMP")));
  }
}

TEST_P(Extract, MemberClimbingOutIsRefusedWithAMessage) {
  const ArchiverCase& c = GetParam();
  panel::PanelLine line = LineOf(c.deepLevel, c.deepName);
  session.level.members[static_cast<size_t>(archives::LevelIndex(session, line))] = "../x";
  screen.Script({{"", {keys::kEnter}}});
  EXPECT_EQ(Take(line).directory, "");
  EXPECT_TRUE(screen.Shows(0, "../x"));
  EXPECT_TRUE(std::filesystem::is_empty(drive.Host("TMP")));
}

// ZIP members that are links (zip -y keeps them) and one whose mode says FIFO: neither
// unzip nor the fallback hands a link to a command, whatever it names (a file outside
// TMP_PATH, nothing, a directory); what they made goes with the directory. unzip writes
// the FIFO member as the plain file it is not, the fallback refuses it.
TEST(ExtractLinks, LinksAndSpecialFilesNeverComeOut) {
  for (const char* tool : {"zip", "unzip"}) {
    if (!testing_support::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  HostRootDrive hostRoot;
  testing_support::TempDrive drive;
  ScriptedScreen screen;
  drive.Dir("TMP");
  drive.Dir("SRC");
  drive.File("OUTSIDE.TXT", "outside\n");
  drive.File("SRC/FIFO.TXT", "fifo\n");
  testing_support::Run("cd '" + drive.Host("SRC") +
                       "' && ln -s ../../OUTSIDE.TXT LINK.TXT && ln -s /nonexistent DANGLING.TXT "
                       "&& ln -s .. DIRLINK && zip -q -y ../PACK.ZIP LINK.TXT DANGLING.TXT DIRLINK "
                       "FIFO.TXT");
  // The FIFO's mode in the high half of the external attributes of its central header.
  std::string zip = drive.Read("PACK.ZIP");
  size_t central = std::string::npos;
  for (size_t at = zip.find("PK\x01\x02"); at != std::string::npos;
       at = zip.find("PK\x01\x02", at + 4)) {
    if (zip.compare(at + 46, 8, "FIFO.TXT") == 0) central = at;
  }
  ASSERT_NE(central, std::string::npos);
  zip.replace(central + 38, 4, testing_support::Le32(0010644u << 16));
  drive.File("PACK.ZIP", zip);
  config::Config() = {};
  config::Config().TMP_PATH = drive.Dos("TMP");
  archives::ArchiveSession session;
  session.level = archive_readers::ListArchiveFile(drive.Dos("PACK.ZIP"), ArchiveKind::kZip, "");
  for (const std::string& unzip :
       {dos::DosPathOf(testing_support::Run("command -v unzip | tr -d '\\n'")),
        drive.Dos("NOPE\\UNZIP")}) {
    config::Config().UNZIP_PATH = unzip;
    for (const char* name : {"LINK.TXT", "DANGLING.TXT", "DIRLINK", "FIFO.TXT"}) {
      SCOPED_TRACE(unzip + " " + name);
      size_t i = 0;
      while (i < session.level.names.size() && session.level.names[i] != name) ++i;
      ASSERT_LT(i, session.level.names.size());
      screen.Script({{"", {keys::kEnter}}, {"", {keys::kEnter}}});
      archives::ExtractedMember out = archives::ExtractArchiveMember(
          session, session.level.lines[i], ArchiveKind::kZip, drive.Dos("PACK.ZIP"));
      if (std::string(name) == "FIFO.TXT") {
        ASSERT_FALSE(out.file.empty()) << screen.Row(0, 12);
        EXPECT_FALSE(dos::IsLinkOrSpecial(out.file));
        EXPECT_EQ(drive.Read(out.file), "fifo\n");
      } else {
        EXPECT_EQ(out.directory, "");
        EXPECT_TRUE(screen.Shows(screen.Waits() - 1, "Clan arhive nije obicna datoteka"))
            << screen.Row(screen.Waits() - 1, 12);
      }
      swap::RemoveChildDirectory(out.directory);
      EXPECT_TRUE(std::filesystem::is_empty(drive.Host("TMP")));
    }
  }
  EXPECT_EQ(drive.Read("OUTSIDE.TXT"), "outside\n");
}

// The name becomes part of the test's name, where GoogleTest wants letters and digits and no
// duplicates; the names in kCases must keep to that.
INSTANTIATE_TEST_SUITE_P(Archivers, Extract, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
