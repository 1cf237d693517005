// What a drive does for the services of dos.h. Paths reach a drive already canonical and
// without the drive letter ("\" or "\DIR\NAME.EXT", upper case, no "." or ".."); each
// backend (host directories and mounts, FAT and ISO media) turns them into its own storage.
// Every operation answers with a DOS error code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"

namespace dos {

struct EntryFacts {
  uint8_t attr = 0;
  uint64_t size = 0;  // whole: the DOS services saturate it to their 32 bits
  uint32_t stamp = 0;
  // Given by a search: the long name kept beside the entry's DOS name (LongNameOf), read
  // with the directory, so that a walk of a medium asks nothing more of it for each entry.
  std::string longName;
};

// A length as the 32 bits of the DOS services hold it.
inline uint32_t Saturated32(uint64_t n) {
  return n > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(n);
}

// The entries of one directory whose names matched a search pattern, facts read as they
// are handed out.
class DirSearch {
 public:
  virtual ~DirSearch() = default;
  virtual bool Next(std::string& name, EntryFacts& facts) = 0;
};

// The place of an empty file on a medium, which has no data of its own: where its
// directory entry lies, with this bit set so that it meets no data's place.
inline constexpr uint64_t kEntryPlaceBit = uint64_t{1} << 63;

class DriveFile {
 public:
  virtual ~DriveFile() = default;
  // done: bytes moved; less than asked for reading means the end of the file.
  virtual int Read(void* buffer, size_t bytes, size_t& done) = 0;
  virtual int Write(const void* buffer, size_t bytes, size_t& done) = 0;
  virtual int Seek(int64_t offset) = 0;
  virtual int64_t Tell() = 0;
  virtual int Size(int64_t& bytes) = 0;
  virtual int Truncate() = 0;  // at the current position
  virtual int Sync() = 0;
  virtual int Close() = 0;
  // Closes the file and leaves what it wrote where the drive keeps its writes, for the
  // change that follows at once (the rename into place of a copy), which writes both in
  // one go; as Close where a drive keeps nothing.
  virtual int CloseForChange() { return Close(); }
  // The host's descriptor of a file of a host directory; -1 for a file within a medium.
  virtual int HostDescriptor() const { return -1; }
};

enum class OpenMode {
  kRead,
  kReadWrite,  // falls back to reading where writing is denied
  kCreate,     // new or emptied, archive attribute
  kCreateNew,  // new only: kFileExists when the name is taken
};

class Drive {
 public:
  virtual ~Drive() = default;

  virtual int Stat(const std::string& path, EntryFacts& facts) = 0;
  // pattern11: the 11-character form of path.h. Not the "." and ".." entries nor the label.
  virtual int Search(const std::string& dir, const std::string& pattern11,
                     std::unique_ptr<DirSearch>& search) = 0;
  virtual int SetAttr(const std::string& path, uint8_t attr) = 0;
  virtual int SetStamp(const std::string& path, uint32_t stamp) = 0;
  virtual int Open(const std::string& path, OpenMode mode, std::unique_ptr<DriveFile>& file) = 0;
  virtual int Rename(const std::string& from, const std::string& to) = 0;
  virtual int Replace(const std::string& source, const std::string& target) = 0;
  virtual int Erase(const std::string& path) = 0;
  virtual int MkDir(const std::string& path) = 0;
  virtual int RmDir(const std::string& path) = 0;

  // Raw byte counts; the services saturate them.
  virtual bool Space(int64_t& total, int64_t& free) = 0;
  // 11 characters, blank-padded; empty when the volume has no label.
  virtual std::string Label() = 0;
  virtual int SetLabel(std::string_view label11) = 0;  // empty removes the label
  virtual bool Serial(uint32_t& serial) = 0;
  virtual bool IsCdrom() = 0;
  virtual int SectorsPerTrack() = 0;  // 0 when no diskette
  virtual bool ReadVolumeDescriptor(int index, uint8_t* buffer2048) = 0;

  // Host path of a path, for child programs; empty for a drive that has none.
  virtual std::string HostPathOf(const std::string& path) = 0;
  // DOS path (without drive) of a host path below the drive's root; empty when it has none.
  virtual std::string DrivePathOf(const std::string& hostPath) = 0;
  // What the entry at path is (dos.h); a drive over a medium gives its place alone.
  virtual int IdentityOf(const std::string& path, EntryId& id) = 0;
  // The long name kept beside an entry's DOS name; empty when it has none.
  virtual std::string LongNameOf(const std::string&) { return {}; }
  // Real names (see dos.h): dir is a directory's path, realName a name of one of its
  // entries; dosName is the entry's DOS name there.
  virtual int FindReal(const std::string& dir, const std::string& realName,
                       std::string& dosName) = 0;
  virtual int RenameReal(const std::string& from, const std::string& dir,
                         const std::string& realName, std::string& dosName) = 0;
  virtual int MkDirReal(const std::string& dir, const std::string& realName,
                        std::string& dosName) = 0;
  // The DOS name an entry of realName has in dir, or the one RenameReal or MkDirReal would
  // give it there now; kAccessDenied where the drive makes no entries.
  virtual int PlannedName(const std::string& /*dir*/, const std::string& /*realName*/,
                          std::string& /*dosName*/) {
    return kAccessDenied;
  }
  // Reads its directories again at their next use (another program changed them); the
  // DOS names it gave stay as they were.
  virtual void Forget() = 0;
  // Every operation of the DOS services on the drive starts here: a drive over a medium
  // makes sure what it read is of the disk in it now (another disk is read afresh).
  virtual void Look() {}
  // How many times it found another disk in place of the one it had read; 0 for a drive
  // whose disk never changes.
  virtual uint32_t MediumChanges() { return 0; }
};

}  // namespace dos
