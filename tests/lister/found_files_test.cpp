/*
 * Checks the text, exit code and warning that a file search hands back. The fixture prepares a
 * temporary drive and stores one disk record; Index must run before a search that is meant to find
 * something, and the test of a missing index leaves it out. The same files are then written as
 * plain lines, CSV, JSON and TSV, so that escapes and line ends can be compared byte by byte.
 */
#include "lister/found_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "catalogue/records/store.h"
#include "file_index/file_index.h"
#include "support/catalogue_dir.h"
#include "support/temp_drive.h"

namespace {

using lister::RecordFormat;
using lister::WrittenFind;

const std::string kLongDir = "Ra\xC4\x8Duni 2024";                     // Računi 2024
const std::string kLongFile = "Godi\xC5\xA1nji izvje\xC5\xA1taj.txt";  // Godišnji izvještaj.txt

class FoundFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    files.Dir("UTILS");
    files.File("UTILS/QEDIT.EXE", "qedit");
    // The words after the file name become its description; their comma and quotes make each
    // format show its escaping.
    files.File("UTILS/DESCRIPT.ION", "QEDIT.EXE Quick, \"editor\"\r\n");
    files.Stamp("UTILS\\QEDIT.EXE", dos::PackStamp(1996, 3, 5, 10, 15, 0));
    files.Dir(kLongDir);
    files.File(kLongDir + "/" + kLongFile, "twelve bytes");
    // Stamp is given a DOS path, so both long names are first turned into DOS names, the file's
    // within its directory's.
    files.Stamp(dos::NameOfReal(files.Dos(), kLongDir) + "\\" +
                    dos::NameOfReal(files.Dos(dos::NameOfReal(files.Dos(), kLongDir)), kLongFile),
                dos::PackStamp(2024, 12, 31, 23, 59, 0));
    records::InsertDiskRecord(disk);
  }
  void Index() { ASSERT_TRUE(file_index::IndexDisk('A', disk, {}).stored); }

  testcat::CatalogueDir catalogue;
  testing_support::TempDrive files{'A'};
  // The single byte 0x84 in the record must come out as the UTF-8 pair C3 A4.
  const records::DiskRecord disk{"ALATI \x84", 3, 1457664, 1000, 2, 7};  // ALATI ä
};

// One match a line: disk, index, path, size, date and description; UTF-8 throughout.
TEST_F(FoundFiles, EachMatchALineInEveryFormat) {
  Index();
  const std::string qedit = "ALATI \xC3\xA4\t3\t\\UTILS\\QEDIT.EXE\t5\t1996-03-05 10:15\t";
  lister::FoundFiles found = WrittenFind("qedit", std::nullopt);
  EXPECT_EQ(found.text, qedit + "Quick, \"editor\"\n");
  EXPECT_EQ(found.exitCode, 0);
  EXPECT_EQ(found.warning, "");

  const std::string longPath = "\\" + kLongDir + "\\" + kLongFile;
  // The pattern has a capital Š where the file has a small one, so case is ignored beyond ASCII
  // too. The empty description still leaves its comma.
  found = WrittenFind("GODI\xC5\xA0NJI*", RecordFormat::kCsv);
  EXPECT_EQ(found.text, "disk,index,path,size,date,description\r\nALATI \xC3\xA4,3," + longPath +
                            ",12,2024-12-31 23:59,\r\n");
  found = WrittenFind("*.EXE", RecordFormat::kJson);
  EXPECT_EQ(found.text,
            "[\n{\"disk\":\"ALATI \xC3\xA4\",\"index\":3,\"path\":\"\\\\UTILS\\\\QEDIT.EXE\","
            "\"size\":5,\"date\":\"1996-03-05 10:15\",\"description\":\"Quick, \\\"editor\\\"\"}\n"
            "]\n");
  found = WrittenFind("utils", RecordFormat::kTsv);  // the directory and what it holds
  EXPECT_EQ(found.text.substr(0, found.text.find('\n') + 1),
            "disk\tindex\tpath\tsize\tdate\tdescription\n");
  // The header, the directory itself, QEDIT.EXE and DESCRIPT.ION make four lines.
  EXPECT_EQ(std::count(found.text.begin(), found.text.end(), '\n'), 4);
  EXPECT_TRUE(
      found.text.ends_with("\\\\UTILS\\\\QEDIT.EXE\t5\t1996-03-05 10:15\tQuick, \"editor\"\n"))
      << found.text;  // TSV's escapes
}

TEST_F(FoundFiles, NothingFoundExitsWithOne) {
  Index();
  for (auto format : {std::optional<RecordFormat>{}, std::optional{RecordFormat::kJson}}) {
    const lister::FoundFiles found = WrittenFind("NOWHERE*", format);
    EXPECT_EQ(found.exitCode, 1);
    // With no match JSON is still a valid document, an empty array, while the plain text has no
    // lines.
    EXPECT_EQ(found.text, format ? "[]\n" : "");
    EXPECT_EQ(found.warning, "");
  }
}

TEST_F(FoundFiles, WithoutAFileIndexOrWithADamagedOne) {
  lister::FoundFiles found = WrittenFind("qedit", std::nullopt);
  EXPECT_EQ(found.exitCode, 1);
  EXPECT_EQ(found.warning,
            "OPREZ!!! Katalog jos nema popisa datoteka (K:\\TEST.CSX): ZAVI ga puni kad upisuje "
            "disk (Alt+D).");
  // An index that cannot be read gives exit code 3, a missing one only 1, as for nothing found.
  catalogue.Write(".CSX", testcat::Bytes(100, 1));
  found = WrittenFind("qedit", std::nullopt);
  EXPECT_EQ(found.exitCode, 3);
  EXPECT_EQ(found.warning.rfind("GRESKA!!! Popis datoteka se ne moze procitati: K:\\TEST.CSX", 0),
            0u);
  EXPECT_EQ(found.text, "");
}

}  // namespace
