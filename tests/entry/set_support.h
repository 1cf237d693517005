// What the tests of programs on several disks share: a screen that lets the test change
// the disk in the drive when a message asks for it, floppies to change, a form that
// stores as the program form does, and the stored records decoded from the files' bytes
// field by field.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/probe/probe.h"
#include "catalogue/records/store.h"
#include "platform/core/bytes.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "platform/dos/files.h"
#include "support/catalogue_dir.h"
#include "support/program_file.h"
#include "support/temp_drive.h"
#include "support/wait_script.h"

namespace testset {

// onWait sees row 12 (where messages stand) at every wait for a key, before the script
// answers it: the moment a user would change the disk.
class SetScreen : public testing_support::ScriptedScreen {
 public:
  std::function<void(const std::string& row12)> onWait;
  keys::Code WaitKey() override {
    if (onWait && PendingKeys() == 0) onWait(RowText(12));
    return ScriptedScreen::WaitKey();
  }
};

// Puts a file through the DOS services (on an image, the image's own file system).
inline void PutFile(const std::string& path, std::string_view data, uint8_t attr = dos::kArchive) {
  dos::RecordFile f(1);
  if (f.Create(path) != dos::kOk) throw std::runtime_error("cannot create " + path);
  if (!data.empty()) f.Write(data.data(), static_cast<uint32_t>(data.size()));
  f.Close();
  if (dos::SetAttr(path, attr) != dos::kOk) throw std::runtime_error("attr " + path);
}

// 1.44M FAT images without a label, each holding DATA.BIN of its own size (10,000 bytes
// times its number) stamped kStamp, put into drive A: one at a time.
class Floppies {
 public:
  static constexpr uint32_t kStamp = 0x5A6B7C00;

  explicit Floppies(int count) : images_('Y') {
    for (int k = 0; k < count; ++k) {
      std::string image = images_.Host("D" + std::to_string(k) + ".IMG");
      char cmd[512];
      std::snprintf(cmd, sizeof cmd,
                    "mkfs.fat -C -i %08X %s 1440 >/dev/null && "
                    "MTOOLS_SKIP_CHECK=1 mlabel -c -i %s :: >/dev/null 2>&1",
                    0x1000 + k, image.c_str(), image.c_str());
      if (std::system(cmd) != 0) throw std::runtime_error("mkfs.fat failed");
      paths_.push_back(image);
      Insert(k);
      PutFile("A:\\DATA.BIN", std::string(10000 * static_cast<size_t>(k + 1), 'x'));
      dos::SetStamp("A:\\DATA.BIN", kStamp);
      used_.push_back(dos::DiskSize('A') - dos::DiskFree('A'));
    }
  }
  ~Floppies() { dos::UnmapDrive('A'); }

  void Insert(int k) {
    dos::UnmapDrive('A');
    dos::DriveMapping facts;
    facts.hostRoot = paths_[static_cast<size_t>(k)];
    dos::MapDrive('A', facts);
  }
  // Puts floppy k into the catalogue as a disk entry would: its index file, its record.
  void Catalogue(int k, int32_t index, const std::string& name) {
    Insert(k);
    PutFile("A:\\" + records::IndexFileName(index), "", dos::kHidden);
    records::DiskRecord disk = probe::ProbeDisk('A').disk;
    disk.name = name;
    disk.index = index;
    records::InsertDiskRecord(disk);
  }
  const std::string& Image(int k) const { return paths_[static_cast<size_t>(k)]; }
  int32_t Used(int k) const { return static_cast<int32_t>(used_[static_cast<size_t>(k)]); }

 private:
  testing_support::TempDrive images_;
  std::vector<std::string> paths_;
  std::vector<int64_t> used_;
};

// Stores as ProgramEntryForm (save set, name not given) does when its item 5 is chosen.
inline bool StoreLikeTheForm(records::ProgramRecord& program,
                             const std::vector<records::DiskLinkRecord>* links) {
  program.name = program.fileName;
  if (links) {
    records::InsertProgramWithLinks(program, *links);
  } else {
    records::InsertProgramRecord(program);
  }
  return true;
}

// ---- The stored records, read from the bytes by their offsets -------------------------

inline std::vector<records::ProgramRecord> StoredPrograms(const testcat::CatalogueDir& c) {
  testcat::Bytes b = c.Read(".CSP").value_or(testcat::Bytes{});
  EXPECT_EQ(b.size() % 108, 0u);
  return testcat::ProgramsIn(b);
}

inline std::vector<int32_t> StoredLinks(const testcat::CatalogueDir& c) {
  std::vector<int32_t> links;
  testcat::Bytes b = c.Read(".CSL").value_or(testcat::Bytes{});
  EXPECT_EQ(b.size() % 4, 0u);
  for (size_t at = 0; at + 4 <= b.size(); at += 4) links.push_back(core::GetI32(b.data() + at));
  return links;
}

inline std::vector<records::LinkIndexRecord> StoredLinkIndexes(const testcat::CatalogueDir& c) {
  std::vector<records::LinkIndexRecord> index;
  testcat::Bytes b = c.Read(".CSI").value_or(testcat::Bytes{});
  EXPECT_EQ(b.size() % 9, 0u);
  for (size_t at = 0; at + 9 <= b.size(); at += 9) {
    index.push_back({core::GetI32(b.data() + at), core::GetI32(b.data() + at + 4), b[at + 8]});
  }
  return index;
}

}  // namespace testset
