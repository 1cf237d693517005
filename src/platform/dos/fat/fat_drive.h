// A drive over a FAT12/16/32 image file or block device, read and written by this layer
// itself. The volume is opened on first use and let go when the drive is told to forget
// (another program may have written the image) while no file of it is open; so are the
// directories it read, each read once and kept up to date with the drive's own changes.
// Its writes reach only the medium it was read from (see Volume).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/dos/drive.h"
#include "platform/dos/fat/directory.h"
#include "platform/dos/fat/volume.h"
#include "platform/dos/medium_watch.h"

namespace dos::fat {

class FatDrive : public Drive {
 public:
  // watch: the medium as the caller found it; without one the drive marks it itself when
  // it first reads it.
  explicit FatDrive(std::string hostPath, std::shared_ptr<MediumWatch> watch = nullptr)
      : hostPath_(std::move(hostPath)), watch_(std::move(watch)) {}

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
  bool IsCdrom() override { return false; }
  int SectorsPerTrack() override;
  bool ReadVolumeDescriptor(int, uint8_t*) override { return false; }

  std::string HostPathOf(const std::string&) override { return {}; }
  std::string DrivePathOf(const std::string&) override { return {}; }
  void Forget() override;

  // A directory's first cluster (the root's: 0, on FAT32 its cluster), a file's first
  // cluster, an empty file's directory entry.
  int IdentityOf(const std::string& path, EntryId& id) override;
  // The long name stored with an entry, empty when it has none (for the tests and for
  // whatever shows host-style names).
  std::string LongNameOf(const std::string& path) override;
  int FindReal(const std::string& dir, const std::string& realName, std::string& dosName) override;
  int RenameReal(const std::string& from, const std::string& dir, const std::string& realName,
                 std::string& dosName) override;
  int MkDirReal(const std::string& dir, const std::string& realName, std::string& dosName) override;
  int PlannedName(const std::string& dir, const std::string& realName,
                  std::string& dosName) override;

 private:
  // A path looked up: its directory and, when it exists, its entry there.
  struct Place {
    std::shared_ptr<Directory> dir;
    std::string name11;
    std::optional<Listed> found;
    bool root = false;
  };
  int Ready();  // opens the volume; kOk or a DOS error
  int Find(const std::string& path, Place& place);
  int FindExisting(const std::string& path, Place& place, int missing);
  int CanWrite();
  // The directory whose first cluster this is (0: the root), read when not yet held.
  int DirectoryAt(uint32_t cluster, std::shared_ptr<Directory>& dir);
  // The directory at path (the root too).
  int LoadDirectory(const std::string& path, std::shared_ptr<Directory>& dir);
  // Adds entry under realName: its short name and, where needed, long-name parts before
  // it, in one run of free slots; dosName is the short name.
  int AddNamedEntry(Directory& dir, ShortEntry entry, const std::string& realName,
                    std::string& dosName);
  // A new directory's first cluster, holding "." and ".." (parent: its directory's
  // cluster, 0 for the root); made.firstCluster names it.
  int StartDirectory(ShortEntry& made, uint32_t parent);
  // A directory moved into another names its new parent in its ".." entry.
  void PointParentAt(uint32_t moved, uint32_t parent);
  // Flushes the cache; durable before clusters are freed (see Volume::Flush).
  int Commit(bool durable = false);

  std::string hostPath_;
  std::shared_ptr<MediumWatch> watch_;
  std::shared_ptr<Volume> volume_;
  // The directories read, by first cluster (0: the root); those no open file holds are let
  // go when together they pass kHeldEntries.
  std::map<uint32_t, std::shared_ptr<Directory>> dirs_;
  static constexpr size_t kHeldEntries = 1 << 18;
};

}  // namespace dos::fat
