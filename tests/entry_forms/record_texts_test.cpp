/*
 * Checks the texts looked up for an archive number and a category id, and what updating a disk
 * record does when the disk file is absent or lacks that record. Each test starts without the
 * catalogue files and writes them partway through, so the order of its steps decides which case is
 * met.
 */
#include "entry_forms/record_texts.h"
#include "entry_forms/disk_form.h"

#include <gtest/gtest.h>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"
#include "platform/console/headless.h"
#include "support/catalogue_dir.h"

namespace {

using testcat::Bytes;

// Encodes the records as the disk file holds them, so a test can both write the file and compare
// it whole.
Bytes Disks(const std::vector<records::DiskRecord>& r) {
  return testcat::FileOf(
      r, records::kDiskRecordSize,
      [](const records::DiskRecord& d, uint8_t* out) { records::Encode(d, out); });
}

// The name differs from the file name, so a text built from the wrong field would show.
records::ProgramRecord Archive(int32_t number, std::string fileName, std::string extension) {
  records::ProgramRecord p;
  p.name = "ARCHIVE";
  p.fileName = fileName;
  p.extension = extension;
  p.number = number;
  return p;
}

class RecordTexts : public testing::Test {
 protected:
  testcat::CatalogueDir dir;
};

TEST_F(RecordTexts, ArchiveAndCategoryNames) {
  EXPECT_EQ(entry_forms::ArchiveNameOf(0), "<datoteka nije arhivirana>");
  EXPECT_EQ(entry_forms::ArchiveNameOf(2), "<datoteka nije arhivirana>");  // no file
  dir.Write(".CSP",
            testcat::FileOf(
                std::vector{Archive(2, "PKZ204G", "EXE")}, records::kProgramRecordSize,
                [](const records::ProgramRecord& p, uint8_t* out) { records::Encode(p, out); }));
  EXPECT_EQ(entry_forms::ArchiveNameOf(2), "PKZ204G.EXE");
  EXPECT_EQ(entry_forms::ArchiveNameOf(3), "<datoteka nije arhivirana>");

  EXPECT_EQ(entry_forms::CategoryNameOf(-1), "<svi programi>");
  EXPECT_EQ(entry_forms::CategoryNameOf(1), "");  // no file
  dir.Write(".CSV", testcat::FileOf(
                        std::vector<category_tree::CategoryRecord>{{0, 0, 0, 0, "<ROOT>"},
                                                                   {0, 1, 0, 0, "IGRE"}},
                        category_tree::kCategoryRecordSize, category_tree::EncodeCategoryRecord));
  struct Case {
    int32_t id;
    std::string name;
  };
  // With the file present, -1 still gives its fixed text, while 2 and -3 match no record and give
  // an empty one.
  for (const Case& c : {Case{1, "IGRE"}, Case{0, "<ROOT>"}, Case{2, ""}, Case{-3, ""},
                        Case{-1, "<svi programi>"}}) {
    EXPECT_EQ(entry_forms::CategoryNameOf(c.id), c.name) << c.id;
  }
}

TEST_F(RecordTexts, UpdateTellsWhenTheDiskFileCannotBeOpened) {
  console::HeadlessBackend screen;
  records::DiskRecord disk{"DISK", 1, 1457664, 1000, 2, 1111};
  // No key is pushed, so reaching the box's wait throws; the screen can still be read afterwards.
  EXPECT_THROW(entry_forms::UpdateDiskRecord(disk), console::ScriptExhausted);  // the box waits
  EXPECT_NE(screen.RowText(12).find("GRESKA!!! Nisam uspio otvoriti .CSD datoteku...."),
            std::string::npos);
  EXPECT_EQ(dir.Read(".CSD"), std::nullopt);
  records::DiskRecord other{"OTHER", 2, 1457664, 1000, 2, 2222};
  dir.Write(".CSD", Disks({other}));
  entry_forms::UpdateDiskRecord(disk);  // no record: nothing shown, nothing waits
  // Disk 1 was neither appended nor written over disk 2.
  EXPECT_EQ(dir.Read(".CSD"), Disks({other}));
}

}  // namespace
