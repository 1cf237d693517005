// A read-only drive over an ISO 9660 image or CD-ROM device, read through libiso9660.
// Joliet or Rock Ridge names, where the disc has them, are the host-style names; DOS sees
// them through the usual 8.3 aliases. Every write fails as on a write-protected medium.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/drive.h"

namespace dos::iso {

struct IsoEntry {
  std::string dos;       // its DOS name
  std::string fcb;       // the same in the 11-character form
  std::string name;      // host-style name
  bool ownName = false;  // name is the disc's Rock Ridge or Joliet name, not a translation
  bool dir = false;
  uint32_t lsn = 0;
  uint32_t size = 0;
  uint32_t stamp = 0;
};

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
  struct Found {
    std::string hostPath;             // path as the library names it ("/DIR/FILE")
    const IsoEntry* entry = nullptr;  // in listings_; nullptr for the root
    bool root = false;
  };
  int ReadOnly();
  int Ready();
  int FindPath(const std::string& path, Found& found);
  // nullptr for a directory that cannot be read or whose record is damaged.
  const IsoListing* ListingOf(const std::string& hostDir, const IsoEntry& dir);

  std::string hostPath_;
  void* iso_ = nullptr;  // iso9660_t, kept out of this header
  int fd_ = -1;          // the raw sectors
  uint64_t mediumBytes_ = 0;
  IsoEntry root_;
  std::map<std::string, IsoListing> listings_;
};

}  // namespace dos::iso
