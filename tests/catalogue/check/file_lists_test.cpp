// The file lists of the disks as /CHECK tells of them: each disk without one or with an
// incomplete one, and an index file that cannot be read; a whole list is not told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/check/check.h"
#include "catalogue/records/store.h"
#include "file_index/file_index.h"
#include "support/catalogue_dir.h"
#include "support/temp_drive.h"

namespace {

std::vector<std::string> Notes() {
  std::vector<std::string> texts;
  for (const check::Finding& note : check::CheckFileIndex()) {
    EXPECT_EQ(note.repair, "");
    texts.push_back(note.text);
  }
  return texts;
}

TEST(CheckFileIndex, TellsOfDisksWithoutAWholeFileList) {
  testcat::CatalogueDir catalogue;
  testing_support::TempDrive files('A');
  files.File("QEDIT.EXE", "qedit");
  const records::DiskRecord whole{"IGRE", 1, 1457664, 1000, 2, 7},
      cut{"ALATI", 2, 1457664, 0, 2, 8}, none{"CD", 3, 650000000, 0, 4, 9};
  for (const records::DiskRecord& d : {whole, cut, none}) records::InsertDiskRecord(d);
  EXPECT_EQ(Notes(), (std::vector<std::string>{
                         "TEST.CSX: disk 1 \"IGRE\" nema popis datoteka (Alt+D u ZAVI-ju)",
                         "TEST.CSX: disk 2 \"ALATI\" nema popis datoteka (Alt+D u ZAVI-ju)",
                         "TEST.CSX: disk 3 \"CD\" nema popis datoteka (Alt+D u ZAVI-ju)"}));

  ASSERT_TRUE(file_index::IndexDisk('A', whole, {}).stored);
  ASSERT_TRUE(file_index::IndexDisk('A', cut, [](const auto&) { return false; }).stored);
  EXPECT_EQ(Notes(), (std::vector<std::string>{
                         "TEST.CSX: popis datoteka diska 2 \"ALATI\" nije potpun (Alt+D u ZAVI-ju)",
                         "TEST.CSX: disk 3 \"CD\" nema popis datoteka (Alt+D u ZAVI-ju)"}));
  EXPECT_TRUE(check::CheckCatalogue().empty());  // no fault of the catalogue's files

  catalogue.Write(".CSX", testcat::Bytes(100, 0x5A));
  const std::vector<std::string> damaged = Notes();
  ASSERT_EQ(damaged.size(), 4u);
  EXPECT_EQ(damaged[0].rfind("GRESKA!!! Popis datoteka se ne moze procitati: K:\\TEST.CSX", 0), 0u)
      << damaged[0];
}

}  // namespace
