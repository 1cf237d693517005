// A drive whose root is a host directory (a plain directory or a mount point). DOS names
// reach the host entries through the listings of dircache.h, so an aliased or lower-case
// host name is found by the name DOS shows for it.
#pragma once

#include <sys/stat.h>

#include <memory>
#include <optional>

#include "platform/dos/dircache.h"
#include "platform/dos/drive.h"
#include "platform/dos/drives.h"
#include "platform/dos/mounts.h"

namespace dos {

class HostDrive : public Drive {
 public:
  explicit HostDrive(const DriveMapping& mapping);

  int Stat(const std::string& path, EntryFacts& facts) override;
  int Search(const std::string& dir, const std::string& pattern11,
             std::unique_ptr<DirSearch>& search) override;
  int SetAttr(const std::string& path, uint8_t attr) override;
  int SetStamp(const std::string& path, uint32_t stamp) override;
  int Open(const std::string& path, OpenMode mode, std::unique_ptr<DriveFile>& file) override;
  int Rename(const std::string& from, const std::string& to) override;
  int Replace(const std::string& source, const std::string& target) override;
  int Erase(const std::string& path) override;
  int MkDir(const std::string& path) override;
  int RmDir(const std::string& path) override;

  bool Space(int64_t& total, int64_t& free) override;
  std::string Label() override;
  int SetLabel(std::string_view label11) override;
  bool Serial(uint32_t& serial) override;
  bool IsCdrom() override;
  int SectorsPerTrack() override;
  bool ReadVolumeDescriptor(int index, uint8_t* buffer2048) override;

  std::string HostPathOf(const std::string& path) override;
  std::string DrivePathOf(const std::string& hostPath) override;
  int IdentityOf(const std::string& path, EntryId& id) override;
  std::string LongNameOf(const std::string& path) override;  // the host name, where it differs
  int FindReal(const std::string& dir, const std::string& realName, std::string& dosName) override;
  int RenameReal(const std::string& from, const std::string& dir, const std::string& realName,
                 std::string& dosName) override;
  int MkDirReal(const std::string& dir, const std::string& realName, std::string& dosName) override;
  int PlannedName(const std::string& dir, const std::string& realName,
                  std::string& dosName) override;
  void Forget() override;
  uint32_t MediumChanges() override;

 private:
  // A path looked up on the host: where the entry is, or would be created.
  struct Entry {
    std::string host;     // host path
    std::string dirHost;  // host path of its directory (empty for the root)
    std::string dosName;  // its last component as DOS names it
    std::shared_ptr<const Listing> dir;
    bool exists = false;
    struct stat st {};
  };
  // kPathNotFound when a directory on the way is missing, kDriveNotReady when the root is
  // (the medium was taken away), else kOk (exists tells).
  // lookAtLast: the entry itself is looked at (stat), else only found by name in its
  // directory's listing.
  int Find(const std::string& path, Entry& e, bool lookAtLast = true);
  int Walk(const std::string& path, Entry& e, bool lookAtLast, bool passing);
  int FindExisting(const std::string& path, Entry& e, int missing);
  int FindDir(const std::string& path, Entry& e);  // an existing directory, the root too
  // The directory at path (the root too) looked at by its listing alone; passing as
  // ListHostDir's.
  int ListedDir(const std::string& path, bool passing, std::string& host,
                std::shared_ptr<Listing>& listing);
  uint8_t AttrOf(const Entry& e);
  EntryFacts FactsOf(const Entry& e);
  const MountEntry* Mount();  // the file system mounted at the root, if the root is one
  bool FatMount();
  // Another file system at the root (another device mounted there) is a new disk; the
  // directories keep their own rule (dircache.h).
  void LookAtRoot();

  DriveMapping mapping_;
  std::optional<MountEntry> mount_;
  bool mountKnown_ = false;
  std::optional<dev_t> rootDevice_;
  uint32_t changes_ = 0;
};

}  // namespace dos
