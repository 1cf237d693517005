// DOS names that hold while the directory changes: the aliases of a directory on a
// temporary drive through the calls the browser makes (find first / find next to list it,
// erase for each marked entry), and listings that see what other programs did.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <string>

#include "platform/dos/dircache.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "platform/dos/files.h"
#include "support/temp_drive.h"

namespace {

using Listed = std::map<std::string, std::string>;  // DOS name -> the file's content

// The directory as a panel lists it, each entry with the content that tells its host file.
Listed ListAsThePanelDoes(const testing_support::TempDrive& drive) {
  Listed listed;
  dos::SearchRec rec;
  for (int rc = dos::FindFirst(drive.Dos("*.*"), dos::kArchive, rec); rc == dos::kOk;
       rc = dos::FindNext(rec)) {
    dos::TextFile file;
    std::string content;
    if (file.OpenRead(drive.Dos(rec.name)) == dos::kOk) file.ReadLine(content);
    listed[rec.name] = content;
  }
  return listed;
}

// A new run: nothing remembered, the drive mapped afresh.
void Restart(const testing_support::TempDrive& drive, char letter) {
  dos::ResetHostDirs();
  dos::UnmapDrive(letter);
  dos::DriveSpec mapping;
  mapping.hostRoot = drive.Host("");
  dos::MapDrive(letter, mapping);
}

TEST(StableNames, DeletingMarkedEntriesByAliasLeavesTheOthersAsTheyWere) {
  testing_support::TempDrive drive('S');
  for (int i = 0; i < 10; ++i) {
    std::string name = "Holiday photo number " + std::to_string(i) + ".jpeg";
    drive.File(name, name);
  }
  Listed before = ListAsThePanelDoes(drive);
  ASSERT_EQ(before.size(), 10u);
  // Mark three, then delete them one by one, reading the directory again after each.
  std::vector<std::string> marked;
  for (const auto& [dos, content] : before) {
    if (content.find(" 2.") != std::string::npos || content.find(" 5.") != std::string::npos ||
        content.find(" 7.") != std::string::npos) {
      marked.push_back(dos);
    }
  }
  ASSERT_EQ(marked.size(), 3u);
  Listed expected = before;
  for (const std::string& dos : marked) {
    ASSERT_EQ(dos::Erase(drive.Dos(dos)), dos::kOk) << dos;
    expected.erase(dos);
    EXPECT_EQ(ListAsThePanelDoes(drive), expected) << "after deleting " << dos;
    // The deleted name reaches nothing, not even after the directory was read again.
    EXPECT_EQ(dos::Erase(drive.Dos(dos)), dos::kFileNotFound) << dos;
  }
  for (const std::string& dos : marked) EXPECT_FALSE(dos::FileExists(drive.Dos(dos))) << dos;
  Restart(drive, 'S');
  EXPECT_EQ(ListAsThePanelDoes(drive), expected);
}

TEST(StableNames, AddingAndRenamingLeaveOtherAliasesAlone) {
  testing_support::TempDrive drive('S');
  drive.File("Annual Report 2024.txt", "report");
  drive.File("zzz first draft.txt", "draft");
  Listed before = ListAsThePanelDoes(drive);
  drive.File("Annual Report 2023.txt", "older");  // sorts before: took ~1 once
  std::string draft;
  for (const auto& [dos, content] : before) {
    if (content == "draft") draft = dos;
  }
  ASSERT_EQ(dos::Rename(drive.Dos(draft), drive.Dos("DRAFT.TXT")), dos::kOk);
  Listed after = ListAsThePanelDoes(drive);
  for (const auto& [dos, content] : before) {
    if (content == "report") {
      EXPECT_EQ(after[dos], "report") << dos;
    }
  }
  EXPECT_EQ(after["DRAFT.TXT"], "draft");
  EXPECT_EQ(after.count(draft), 0u);
}

TEST(StableNames, AnOwnChangeDoesNotHideAnotherProgramsChange) {
  testing_support::TempDrive drive('S');
  // A directory last changed long ago, its listing read and trusted.
  struct timespec old[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, drive.Host("").c_str(), old, 0), 0);
  ASSERT_FALSE(dos::FileExists(drive.Dos("OTHER.TXT")));
  // Another program adds a file in a way the directory's time does not show: as on a
  // coarse clock, or between this layer's look-up and its own change.
  std::ofstream(drive.Host("OTHER.TXT")) << "another program's";
  ASSERT_EQ(utimensat(AT_FDCWD, drive.Host("").c_str(), old, 0), 0);
  dos::TextFile mine;
  ASSERT_EQ(mine.Create(drive.Dos("MINE.TXT")), dos::kOk);
  mine.Close();
  EXPECT_TRUE(dos::FileExists(drive.Dos("OTHER.TXT")));
  // A file the listing does not know is not taken as missing by an exclusive create.
  dos::RecordFile other;
  EXPECT_EQ(other.CreateReplacement(drive.Dos("OTHER.TXT")), dos::kOk);
  EXPECT_EQ(other.CommitReplacement(), dos::kOk);
}

TEST(StableNames, FactsOfOneReadAreNotKeptPastIt) {
  testing_support::TempDrive drive('S');
  drive.File("GROWS.TXT", "1");
  dos::SearchRec rec;
  ASSERT_EQ(dos::FindFirst(drive.Dos("GROWS.TXT"), 0, rec), dos::kOk);
  EXPECT_EQ(rec.size, 1u);
  dos::TextFile f;
  ASSERT_EQ(f.OpenAppend(drive.Dos("GROWS.TXT")), dos::kOk);
  f.Write("234");
  f.Close();
  ASSERT_EQ(dos::FindFirst(drive.Dos("GROWS.TXT"), 0, rec), dos::kOk);
  EXPECT_EQ(rec.size, 4u);
}

}  // namespace
