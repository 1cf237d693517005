// A read-only drive over an ISO 9660 image or CD-ROM device. Its directories are read
// record by record by this layer itself (directory.h), every length checked against the
// sector and the medium, so that no disc can make it read beyond what it holds. Rock Ridge
// or Joliet names, where the disc has them, are the host-style names; DOS sees them
// through the usual 8.3 aliases. Every write fails as on a write-protected medium.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/drive.h"
#include "platform/dos/iso/directory.h"

namespace dos::iso {

// One directory: its entries in DOS name order.
struct IsoListing {
  std::vector<IsoEntry> entries;
  const IsoEntry* Find(const std::string& dosName) const;
};

class IsoDrive : public Drive {
 public:
  explicit IsoDrive(std::string hostPath);
  ~IsoDrive() override;
  IsoDrive(const IsoDrive&) = delete;
  IsoDrive& operator=(const IsoDrive&) = delete;

  int Stat(const std::string& path, EntryFacts& facts) override;
  int Search(const std::string& dir, const std::string& pattern11,
             std::unique_ptr<DirSearch>& search) override;
  int SetAttr(const std::string&, uint8_t) override { return ReadOnly(); }
  int SetStamp(const std::string&, uint32_t) override { return ReadOnly(); }
  int Open(const std::string& path, OpenMode mode, std::unique_ptr<DriveFile>& file) override;
  int Rename(const std::string&, const std::string&) override { return ReadOnly(); }
  int Replace(const std::string&, const std::string&) override { return ReadOnly(); }
  int Erase(const std::string&) override { return ReadOnly(); }
  int MkDir(const std::string&) override { return ReadOnly(); }
  int RmDir(const std::string&) override { return ReadOnly(); }

  bool Space(int64_t& total, int64_t& free) override;
  std::string Label() override;
  int SetLabel(std::string_view) override { return ReadOnly(); }
  bool Serial(uint32_t&) override { return false; }
  bool IsCdrom() override { return true; }
  int SectorsPerTrack() override { return 0; }
  bool ReadVolumeDescriptor(int index, uint8_t* buffer2048) override;

  std::string HostPathOf(const std::string&) override { return {}; }
  std::string DrivePathOf(const std::string&) override { return {}; }
  void Forget() override;

  // The first block of an entry's data (a directory's extent), an empty file's record.
  int IdentityOf(const std::string& path, EntryId& id) override;
  // The Rock Ridge or Joliet name of an entry; empty for a plain ISO 9660 name.
  std::string LongNameOf(const std::string& path) override;
  int FindReal(const std::string& dir, const std::string& realName, std::string& dosName) override;
  int RenameReal(const std::string&, const std::string&, const std::string&,
                 std::string&) override {
    return ReadOnly();
  }
  int MkDirReal(const std::string&, const std::string&, std::string&) override {
    return ReadOnly();
  }

 private:
  int ReadOnly();
  int Ready();
  // The entry at path; the root's for "\".
  int FindPath(const std::string& path, const IsoEntry*& found);
  // nullptr for a directory that cannot be read.
  std::shared_ptr<const IsoListing> ListingOf(const IsoEntry& dir);
  // The listing of the directory at path.
  int DirectoryAt(const std::string& path, std::shared_ptr<const IsoListing>& listing);

  std::string hostPath_;
  int fd_ = -1;
  Tree tree_;
  IsoEntry root_;
  // By the directory's extent: a directory reached by two paths is read once.
  std::map<std::pair<uint32_t, uint32_t>, std::shared_ptr<const IsoListing>> listings_;
};

}  // namespace dos::iso
