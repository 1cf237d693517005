// FAT short names holding letters of the code page, as DOS wrote them and as mtools makes
// them (ÜRLAUB~1.TXT for "Ürlaub 2024.txt"): opened, copied, renamed and deleted like any
// other name; under DORVEX_CODEPAGE=852 read as Latin 2, names and descriptions keeping
// their bytes.
#include <gtest/gtest.h>

#include "descriptions/descript_ion.h"
#include "fileops/file_ops.h"
#include "fileops/marked.h"
#include "platform/dos/aliases.h"
#include "platform/dos/drives.h"
#include "platform/dos/files.h"
#include "support/host_tools.h"
#include "support/marked_panel.h"
#include "support/scoped_env.h"
#include "support/temp_drive.h"
#include "support/wait_script.h"

namespace {

using testing_support::MarkedPanel;

const std::string kFirst =
    "\x9A"
    "RLAUB~1.TXT";  // Ü in CP437
const std::string kSecond =
    "\x9A"
    "RLAUB~2.TXT";

class CodePageNames : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"mkfs.fat", "mcopy", "fsck.fat"}) {
      if (!testing_support::HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    work = std::make_unique<testing_support::TempDrive>('W');
    image = work->Host("disk.img");
    work->File("Ürlaub 2024.txt", "ljeto");
    work->File("Ürlaub 2025.txt", "zima");
    ASSERT_EQ(testing_support::Run("mkfs.fat -C " + image +
                                   " 1440 >/dev/null && MTOOLS_SKIP_CHECK=1 mcopy -i " + image +
                                   " '" + work->Host("Ürlaub 2024.txt") + "' '" +
                                   work->Host("Ürlaub 2025.txt") + "' :: && echo made"),
              "made\n");
    dos::DriveMapping disk;
    disk.hostRoot = image;
    dos::MapDrive('A', disk);
  }
  void TearDown() override { dos::UnmapDrive('A'); }

  testing_support::ScriptedScreen screen;
  std::unique_ptr<testing_support::TempDrive> work;
  std::string image;
};

TEST_F(CodePageNames, CopiedRenamedAndDeletedLikeAnyOther) {
  ASSERT_TRUE(dos::FileExists("A:\\" + kFirst));
  ASSERT_EQ(dos::MkDir("A:\\DEST"), dos::kOk);
  fileops::CopyMarked(MarkedPanel("A:\\", {kFirst}), "A:\\DEST",
                      {.withSubdirectories = true, .withDescriptions = true});
  EXPECT_EQ(screen.Waits(), 0u);  // no "ne mogu otvoriti"
  dos::SearchRec rec;
  ASSERT_EQ(dos::FindFirst("A:\\DEST\\*.TXT", 0, rec), dos::kOk);
  EXPECT_EQ(rec.size, 5u);

  screen.Script({{"", {keys::kUp}}, {"ZIMA.TXT", {keys::kEnter}}});
  fileops::RenameFile("A:\\", kSecond);
  EXPECT_FALSE(dos::FileExists("A:\\" + kSecond));
  EXPECT_TRUE(dos::FileExists("A:\\ZIMA.TXT"));

  fileops::DeleteMarked(MarkedPanel("A:\\", {kFirst}), true);
  EXPECT_FALSE(dos::FileExists("A:\\" + kFirst));
  dos::UnmapDrive('A');
  EXPECT_EQ(testing_support::Run("fsck.fat -n " + image + " >/dev/null 2>&1 && echo clean"),
            "clean\n");
  std::string listing = testing_support::Run("MTOOLS_SKIP_CHECK=1 mdir -i " + image + " :: 2>&1");
  EXPECT_EQ(listing.find("RLAUB"), std::string::npos) << listing;
  EXPECT_NE(listing.find("ZIMA     TXT         4"), std::string::npos) << listing;
}

// A name and a description DOS wrote in CP852 go to the host in UTF-8 (the description's
// bytes as they were) and back onto the diskette as the same 8.3 bytes, without a long name.
TEST_F(CodePageNames, Cp852NamesAndDescriptionsKeepTheirBytes) {
  testing_support::ScopedEnv cp852("DORVEX_CODEPAGE", "852");
  const std::string dosName =
      "\x9F"
      "ABA.TXT";  // čABA.TXT in CP852
  const std::string description =
      "\x9F"
      "arobna \xA6"
      "aba";
  dos::RecordFile f(1);
  ASSERT_EQ(f.Create("A:\\X.TXT"), dos::kOk);
  f.Write("kreket", 6);
  f.Close();
  ASSERT_EQ(dos::Rename("A:\\X.TXT", "A:\\" + dosName), dos::kOk);
  ASSERT_EQ(descriptions::SetLine(descriptions::FilePath("A:\\"), dosName, description), dos::kOk);
  EXPECT_EQ(dos::RealName("A:\\" + dosName), "čABA.TXT");

  testing_support::TempDrive host('T');
  fileops::CopyMarked(MarkedPanel("A:\\", {dosName}), "T:\\",
                      {.withSubdirectories = true, .withDescriptions = true});
  EXPECT_EQ(screen.Waits(), 0u);
  EXPECT_EQ(host.Read("čABA.TXT"), "kreket");
  std::string alias = dos::DosNamesFor({"čABA.TXT"})[0];
  EXPECT_EQ(host.Read("DESCRIPT.ION"), alias + " " + description + "\r\n");

  ASSERT_EQ(dos::MkDir("A:\\DEST"), dos::kOk);
  fileops::CopyMarked(MarkedPanel("T:\\", {alias}), "A:\\DEST",
                      {.withSubdirectories = true, .withDescriptions = true});
  EXPECT_EQ(dos::NameOfReal("A:\\DEST", "čABA.TXT"), dosName);
  EXPECT_EQ(dos::LongName("A:\\DEST\\" + dosName), "");
  dos::RecordFile lines(1);
  ASSERT_EQ(lines.OpenRead("A:\\DEST\\DESCRIPT.ION"), dos::kOk);
  std::string bytes(static_cast<size_t>(lines.Size()), '\0');
  lines.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
  EXPECT_EQ(bytes, dosName + " " + description + "\r\n");
}

// Alt+O accepted as it was shown writes nothing: the line keeps its CP852 bytes.
TEST_F(CodePageNames, AnUnchangedDescriptionKeepsItsBytes) {
  testing_support::ScopedEnv cp852("DORVEX_CODEPAGE", "852");
  const std::string line =
      "ZIMA.TXT \x9F"
      "arobna\r\n";
  dos::RecordFile f(1);
  ASSERT_EQ(f.Create("A:\\DESCRIPT.ION"), dos::kOk);
  f.Write(line.data(), static_cast<uint32_t>(line.size()));
  f.Close();
  screen.Script({{"", {keys::kEnter}}});
  fileops::SetDescription("ZIMA.TXT", "A:\\", "", false);
  EXPECT_TRUE(screen.Shows(0, "Unesi novi opis: carobna"));
  EXPECT_EQ(descriptions::LookupAll(descriptions::FilePath("A:\\"))["ZIMA.TXT"],
            "\x9F"
            "arobna");
}

}  // namespace
