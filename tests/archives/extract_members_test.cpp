// F10 in an archive made by zip or arj: the marked members, or the one under the cursor,
// land in the chosen directory under their real names with the level's descriptions,
// through the same safe extraction as a file action.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "archives/extract.h"
#include "config/config.h"
#include "descriptions/descript_ion.h"
#include "platform/dos/files.h"
#include "platform/swap/swap.h"
#include "support/host_root_drive.h"
#include "support/host_tools.h"
#include "support/temp_drive.h"
#include "support/test_medium.h"
#include "support/wait_script.h"

namespace {

using archive_readers::ArchiveKind;

struct Maker {
  const char* name;
  const char* tool;
  const char* archive;
  ArchiveKind kind;
  const char* command;  // run in SRC; the archive goes to the drive's root
  std::string config::CatalogueConfig::*setting;
};

// A.TXT and longmembername.text carry comments, the first with a Ctrl-Z, which would end
// DESCRIPT.ION for the lines after it; zip -y keeps LINK.TXT, a link to a file outside.
const Maker kMakers[] = {
    {"Zip", "zip", "PACK.ZIP", ArchiveKind::kZip,
     "zip -q ../PACK.ZIP A.TXT longmembername.text 'sub/with space/long fn.txt' && "
     "zip -q -y ../PACK.ZIP LINK.TXT && "
     "printf 'the\\032 a\\nthe long one\\n' | zip -q -c ../PACK.ZIP A.TXT longmembername.text",
     &config::CatalogueConfig::UNZIP_PATH},
    {"Arj", "arj", "PACK.ARJ", ArchiveKind::kArj,
     "arj a ../PACK.ARJ A.TXT longmembername.text 'sub/with space/long fn.txt' && "
     "printf 'the\\032 a\\n' > ../CA && printf 'the long one\\n' > ../CL && "
     "arj c ../PACK.ARJ A.TXT -jz../CA -y && arj c ../PACK.ARJ longmembername.text -jz../CL -y",
     &config::CatalogueConfig::ARJ_PATH},
};

class ExtractMembers : public ::testing::TestWithParam<Maker> {
 protected:
  void SetUp() override {
    const Maker& m = GetParam();
    if (!testing_support::HaveTool(m.tool)) GTEST_SKIP() << m.tool << " is not installed";
    drive.Dir("TMP");
    drive.Dir("OUT");
    drive.Dir("SRC/sub/with space");
    drive.File("OUTSIDE.TXT", "outside\n");
    drive.File("SRC/A.TXT", "a\n");
    std::ofstream(drive.Host("SRC/longmembername.text")) << "long member\n";
    std::ofstream(drive.Host("SRC/sub/with space/long fn.txt")) << "long fn\n";
    std::filesystem::create_symlink("../OUTSIDE.TXT", drive.Host("SRC/LINK.TXT"));
    testing_support::Run("cd '" + drive.Host("SRC") + "' && (" + m.command + ") >/dev/null 2>&1");
    ASSERT_TRUE(std::filesystem::exists(drive.Host(m.archive)));
    config::Config() = {};
    config::Config().TMP_PATH = drive.Dos("TMP");
    std::string host = testing_support::Run(std::string("command -v ") + m.tool);
    if (m.kind == ArchiveKind::kZip) host = testing_support::Run("command -v unzip");
    config::Config().*m.setting = dos::DosPathOf(host.substr(0, host.find('\n')));
  }
  // The panel inside the archive at the level, with the members of the names marked.
  void Open(const std::string& prefix, std::initializer_list<const char*> marked) {
    const Maker& m = GetParam();
    session.level = archive_readers::ListArchiveFile(drive.Dos(m.archive), m.kind, prefix);
    panel.lines = session.level.lines;
    panel.panelDirectory = drive.Dos();
    panel.archiveName = m.archive;
    panel.archiveKind = m.kind;
    panel.cursorIndex = 1;
    for (const char* name : marked) {
      for (size_t i = 0; i < session.level.names.size(); ++i) {
        if (session.level.names[i] != name) continue;
        panel.lines[i][0] = panel::kMarkChar;
        ++panel.markedCount;
      }
    }
  }
  void CursorOn(const char* name) {
    for (size_t i = 0; i < session.level.names.size(); ++i) {
      if (session.level.names[i] == name) panel.cursorIndex = static_cast<int>(i) + 1;
    }
  }
  // The DOS name a host name has in OUT.
  std::string DosName(const std::string& host) {
    std::string dos = dos::DosPathOf(drive.Host("OUT/" + host));
    return dos.substr(dos.rfind('\\') + 1);
  }
  std::string Description(const std::string& dir, const std::string& dosName) {
    return descriptions::Lookup(descriptions::FilePath(dir), dosName);
  }
  testing_support::HostRootDrive hostRoot;
  testing_support::TempDrive drive;
  testing_support::ScriptedScreen screen;
  archives::ArchiveSession session;
  panel::DirectoryPanel panel;
};

// Marked members into a host directory: their real names, their comments as descriptions,
// A.TXT over the one there after "D"; the link is refused and nothing of it is left.
TEST_P(ExtractMembers, MarkedMembersWithTheirNamesAndDescriptions) {
  drive.File("OUT/A.TXT", "old\n");
  Open("", {"A.TXT", "longmembername.text", "LINK.TXT"});
  screen.Script({{"d", {}}, {"", {keys::kEnter}}});
  archives::ExtractMembers(session, panel, drive.Dos("OUT"), true);
  EXPECT_TRUE(screen.Shows(0, "OPREZ!!! A.TXT vec postoji... Da presnimim? (D/N)"))
      << screen.Row(0, 12);
  EXPECT_EQ(drive.Read("OUT/A.TXT"), "a\n");
  EXPECT_EQ(testing_support::Run("cat '" + drive.Host("OUT/longmembername.text") + "'"),
            "long member\n");
  EXPECT_FALSE(
      std::filesystem::exists(std::filesystem::symlink_status(drive.Host("OUT/LINK.TXT"))));
  EXPECT_EQ(Description(drive.Dos("OUT"), "A.TXT"), "the  a");
  EXPECT_EQ(Description(drive.Dos("OUT"), DosName("longmembername.text")), "the long one");
  if (GetParam().kind == ArchiveKind::kZip) {
    EXPECT_TRUE(screen.Shows(1, "Clan arhive nije obicna datoteka: LINK.TXT")) << screen.Row(1, 12);
  }
  EXPECT_TRUE(std::filesystem::is_empty(drive.Host("TMP")));
  EXPECT_EQ(drive.Read("OUTSIDE.TXT"), "outside\n");
}

// No marks: the member under the cursor, from a level below; "N" keeps the file there, and
// without descriptions DESCRIPT.ION is not touched.
TEST_P(ExtractMembers, TheMemberUnderTheCursorAndAFileKeptAfterNo) {
  Open("sub\\with space\\", {});
  CursorOn("long fn.txt");
  archives::ExtractMembers(session, panel, drive.Dos("OUT"), false);
  EXPECT_EQ(testing_support::Run("cat '" + drive.Host("OUT/long fn.txt") + "'"), "long fn\n");
  drive.File("OUT/A.TXT", "old\n");
  Open("", {});
  CursorOn("A.TXT");
  screen.Script({{"n", {}}});
  archives::ExtractMembers(session, panel, drive.Dos("OUT"), true);
  EXPECT_EQ(screen.Waits(), 1u);
  EXPECT_EQ(drive.Read("OUT/A.TXT"), "old\n");
  EXPECT_FALSE(std::filesystem::exists(drive.Host("OUT/descript.ion")));
  EXPECT_TRUE(std::filesystem::is_empty(drive.Host("TMP")));
}

// Onto a FAT image the members go through the drive, under their DOS names, with their
// descriptions in the image's DESCRIPT.ION.
TEST_P(ExtractMembers, OntoAnImageUnderTheirRealNames) {
  if (!testing_support::HaveTool("mkfs.fat")) GTEST_SKIP() << "mkfs.fat is not installed";
  testing_support::TestMedium image(testing_support::MediumKind::kFatImage, 'F', "", 1, 2);
  Open("", {"A.TXT", "longmembername.text"});
  archives::ExtractMembers(session, panel, image.Dos(), true);
  EXPECT_EQ(screen.Waits(), 0u) << screen.Row(0, 12);
  dos::SearchRec rec;
  std::vector<std::string> names;
  for (int rc = dos::FindFirst(image.Dos("*.*"), dos::kArchive, rec); rc == 0;
       rc = dos::FindNext(rec)) {
    names.push_back(rec.name);
  }
  ASSERT_EQ(names.size(), 2u);  // DESCRIPT.ION is hidden
  std::string alias = names[0] == "A.TXT" ? names[1] : names[0];
  EXPECT_EQ(alias, "LONGME~1.TEX");  // the FAT drive's own short name for the long one
  EXPECT_EQ(dos::RealName(image.Dos(alias)), "longmembername.text");
  dos::RecordFile f(1);
  std::string bytes(64, '\0');
  ASSERT_EQ(f.OpenRead(image.Dos(alias)), dos::kOk);
  bytes.resize(f.ReadSome(bytes.data(), 64));
  EXPECT_EQ(bytes, "long member\n");
  EXPECT_EQ(Description(image.Dos(), "A.TXT"), "the  a");
  EXPECT_EQ(Description(image.Dos(), alias), "the long one");
  EXPECT_TRUE(std::filesystem::is_empty(drive.Host("TMP")));
}

INSTANTIATE_TEST_SUITE_P(Makers, ExtractMembers, ::testing::ValuesIn(kMakers),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
