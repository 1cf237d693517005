// A disk for the file index's tests: a host directory as A: with long UTF-8 names, a
// DESCRIPT.ION, a ZIP with a member two levels down (made by zip, without directory
// entries) and the catalogue's index file, beside a catalogue on K: that holds the disk.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "catalogue/probe/probe.h"
#include "catalogue/records/store.h"
#include "support/catalogue_dir.h"
#include "support/host_tools.h"
#include "support/temp_drive.h"

namespace file_index_test {

inline const std::string kLongDir = "Ra\xC4\x8Duni 2024";  // Računi 2024
inline const std::string kLongFile =
    "Godi\xC5\xA1nji izvje\xC5\xA1taj.txt";  // Godišnji izvještaj.txt

class DiskTree : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing_support::HaveTool("zip")) GTEST_SKIP() << "zip is not installed";
    disk.Dir(kLongDir);
    disk.File(kLongDir + "/" + kLongFile, "twelve bytes");
    disk.Dir("UTILS");
    disk.File("UTILS/QEDIT.EXE", "qedit");
    disk.File("UTILS/DESCRIPT.ION", "QEDIT.EXE Quick editor\r\n");
    disk.File("000001.CAT");
    MakeZip("UTILS/NC.ZIP", "NC/BIN/NCMAIN.EXE", "norton main");
    disk.Dir("SRC");
    for (int i = 0; i < 40; ++i) disk.File("SRC/F" + std::to_string(i) + ".C", "int x;");
    stored = probe::ProbeDisk('A').disk;
    stored.index = 1;
    stored.name = "ALATI";
    records::InsertDiskRecord(stored);
  }

  // A ZIP at path holding member (made in a directory of its own, without directory
  // entries, so that the member's levels are implied by its path alone).
  void MakeZip(const std::string& path, const std::string& member, const std::string& bytes) {
    const std::string src = disk.Host("ZIPSRC");
    std::filesystem::create_directories(std::filesystem::path(src + "/" + member).parent_path());
    disk.File("ZIPSRC/" + member, bytes);
    testing_support::Run("cd '" + src + "' && zip -D -q '" + disk.Host(path) + "' '" + member +
                         "'");
    std::filesystem::remove_all(src);
  }

  testcat::CatalogueDir catalogue;
  testing_support::TempDrive disk{'A', dos::DriveMapping{{}, "ALATI", 0x1234ABCD, 2}};
  records::DiskRecord stored;
};

}  // namespace file_index_test
