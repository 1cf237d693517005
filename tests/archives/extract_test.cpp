// Taking one member out of an archive made by zip, on a DOS drive: into a fresh directory
// below TMP_PATH, members deep down and with awkward names, and refusals.
#include "archives/extract.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "archives/readers/member_path.h"
#include "config/config.h"
#include "support/host_tools.h"
#include "support/temp_drive.h"
#include "support/wait_script.h"

namespace {

using testing_support::ScriptedScreen;

TEST(SafeMemberPath, RefusesPathsThatLeaveTheDirectory) {
  for (const char* good : {"A.TXT", "DOC/SUB/DEEP.TXT", "-DASH.TXT", "a..b", "DOC\\X"}) {
    EXPECT_TRUE(arc::SafeMemberPath(good)) << good;
  }
  for (const char* bad : {"", "../x", "DOC/../../x", "/etc/passwd", "\\X", "..", "A\nB", "A\x7f"}) {
    EXPECT_FALSE(arc::SafeMemberPath(bad)) << bad;
  }
}

class Extract : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::HaveTool("zip")) GTEST_SKIP() << "zip is not installed";
    drive.Dir("TMP");
    drive.Dir("SRC/DOC/SUB");
    drive.File("SRC/DOC/SUB/DEEP.TXT", "two levels down\n");
    drive.File("SRC/-DASH.TXT", "dash\n");
    testing_support::Run("cd '" + drive.Host("SRC") +
                         "' && zip -q ../PACK.ZIP DOC/SUB/DEEP.TXT -- -DASH.TXT");
    cfg::Config().TMP_PATH = drive.Dos("TMP");
  }
  // Lists the level and gives its line of the name.
  pnl::PanelLine LineOf(const std::string& prefix, const std::string& name) {
    session.level = arc::ListArchiveFile(drive.Dos("PACK.ZIP"), arc::kZip, prefix);
    for (size_t i = 0; i < session.level.names.size(); ++i) {
      if (session.level.names[i] == name) return session.level.lines[i];
    }
    ADD_FAILURE() << name << " not listed";
    return {};
  }
  testing_support::TempDrive drive;
  ScriptedScreen screen;
  arc::ArchiveSession session;
};

TEST_F(Extract, MemberTwoLevelsDownIntoAFreshDirectoryRemovedAfterwards) {
  pnl::PanelLine line = LineOf("DOC\\SUB\\", "DEEP.TXT");
  drive.File("TMP/DEEP.TXT", "an older file of the same name");
  std::string dir = arc::ExtractArchiveMember(session, line, arc::kZip, drive.Dos("PACK.ZIP"));
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.rfind(drive.Dos("TMP\\"), 0), 0u) << dir;
  EXPECT_EQ(drive.Read(dir.substr(3) + "\\DEEP.TXT"), "two levels down\n");
  EXPECT_EQ(drive.Read("TMP/DEEP.TXT"), "an older file of the same name");
  arc::RemoveExtracted(dir);
  EXPECT_FALSE(dos::DirExists(dir));
}

TEST_F(Extract, NameBeginningWithADash) {
  pnl::PanelLine line = LineOf("", "-DASH.TXT");
  std::string dir = arc::ExtractArchiveMember(session, line, arc::kZip, drive.Dos("PACK.ZIP"));
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(drive.Read(dir.substr(3) + "\\-DASH.TXT"), "dash\n");
  arc::RemoveExtracted(dir);
}

TEST_F(Extract, MemberClimbingOutIsRefusedWithAMessage) {
  pnl::PanelLine line = LineOf("", "-DASH.TXT");
  session.level.members[static_cast<size_t>(arc::LevelIndex(session, line))] = "../x";
  screen.Script({{"", {key::kEnter}}});
  EXPECT_EQ(arc::ExtractArchiveMember(session, line, arc::kZip, drive.Dos("PACK.ZIP")), "");
  EXPECT_TRUE(screen.Shows(0, "../x"));
  EXPECT_TRUE(std::filesystem::is_empty(drive.Host("TMP")));
}

}  // namespace
