#include "platform/dos/medium_drive.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "platform/dos/dos.h"
#include "platform/dos/fat/fat_drive.h"
#include "platform/dos/iso/iso_drive.h"
#include "platform/dos/medium_watch.h"

namespace dos {
namespace {

constexpr unsigned kScsiCdromMajor = 11;  // the block devices of CD and DVD drives

// Every operation first looks whether the medium is still the one the drive read (Look,
// see medium_watch.h); when it is not, everything read of the last one goes (files still
// open on it keep their own handle, and their writes fail) and the new one is read as what
// it is.
class MediumDrive : public Drive {
 public:
  // Only the path's nature is looked up here; the medium itself is not opened. A failing stat
  // leaves cdDevice_ false for the life of the object.
  explicit MediumDrive(std::string hostPath) : hostPath_(std::move(hostPath)) {
    struct stat st {};
    cdDevice_ = stat(hostPath_.c_str(), &st) == 0 && S_ISBLK(st.st_mode) &&
                major(st.st_rdev) == kScsiCdromMajor;
  }

  int Stat(const std::string& path, EntryFacts& facts) override {
    Drive* d = Inner();
    return d ? d->Stat(path, facts) : kDriveNotReady;
  }
  int Search(const std::string& dir, const std::string& pattern11,
             std::unique_ptr<DirSearch>& search) override {
    Drive* d = Inner();
    return d ? d->Search(dir, pattern11, search) : kDriveNotReady;
  }
  int SetAttr(const std::string& path, uint8_t attr) override {
    Drive* d = Inner();
    return d ? d->SetAttr(path, attr) : kDriveNotReady;
  }
  int SetStamp(const std::string& path, uint32_t stamp) override {
    Drive* d = Inner();
    return d ? d->SetStamp(path, stamp) : kDriveNotReady;
  }
  int Open(const std::string& path, OpenMode mode, std::unique_ptr<DriveFile>& file) override {
    Drive* d = Inner();
    return d ? d->Open(path, mode, file) : kDriveNotReady;
  }
  int Rename(const std::string& from, const std::string& to) override {
    Drive* d = Inner();
    return d ? d->Rename(from, to) : kDriveNotReady;
  }
  int Replace(const std::string& source, const std::string& target) override {
    Drive* d = Inner();
    return d ? d->Replace(source, target) : kDriveNotReady;
  }
  int Erase(const std::string& path) override {
    Drive* d = Inner();
    return d ? d->Erase(path) : kDriveNotReady;
  }
  int MkDir(const std::string& path) override {
    Drive* d = Inner();
    return d ? d->MkDir(path) : kDriveNotReady;
  }
  int RmDir(const std::string& path) override {
    Drive* d = Inner();
    return d ? d->RmDir(path) : kDriveNotReady;
  }
  bool Space(int64_t& total, int64_t& free) override {
    Drive* d = Inner();
    return d && d->Space(total, free);
  }
  std::string Label() override {
    Drive* d = Inner();
    return d ? d->Label() : std::string();
  }
  int SetLabel(std::string_view label11) override {
    Drive* d = Inner();
    return d ? d->SetLabel(label11) : kDriveNotReady;
  }
  bool Serial(uint32_t& serial) override {
    Drive* d = Inner();
    return d && d->Serial(serial);
  }
  // A CD-ROM drive stays one while it is empty; so does a diskette drive.
  bool IsCdrom() override {
    Drive* d = Inner();
    return d ? d->IsCdrom() : cdDevice_ || watch_->kind() == MediumKind::kIso;
  }
  int SectorsPerTrack() override {
    Drive* d = Inner();
    return d ? d->SectorsPerTrack() : 0;
  }
  bool ReadVolumeDescriptor(int index, uint8_t* buffer2048) override {
    Drive* d = Inner();
    return d && d->ReadVolumeDescriptor(index, buffer2048);
  }
  std::string HostPathOf(const std::string&) override { return {}; }
  std::string DrivePathOf(const std::string&) override { return {}; }
  // The place on the medium, on the image file or device the drive read.
  int IdentityOf(const std::string& path, EntryId& id) override {
    Drive* d = Inner();
    int rc = d ? d->IdentityOf(path, id) : kDriveNotReady;
    id.device = static_cast<uint64_t>(watch_->mark().dev);
    id.inode = static_cast<uint64_t>(watch_->mark().ino);
    return rc;
  }
  std::string LongNameOf(const std::string& path) override {
    Drive* d = Inner();
    return d ? d->LongNameOf(path) : std::string();
  }
  int FindReal(const std::string& dir, const std::string& realName, std::string& dosName) override {
    Drive* d = Inner();
    return d ? d->FindReal(dir, realName, dosName) : kDriveNotReady;
  }
  int RenameReal(const std::string& from, const std::string& dir, const std::string& realName,
                 std::string& dosName) override {
    Drive* d = Inner();
    return d ? d->RenameReal(from, dir, realName, dosName) : kDriveNotReady;
  }
  int MkDirReal(const std::string& dir, const std::string& realName,
                std::string& dosName) override {
    Drive* d = Inner();
    return d ? d->MkDirReal(dir, realName, dosName) : kDriveNotReady;
  }
  int PlannedName(const std::string& dir, const std::string& realName,
                  std::string& dosName) override {
    Drive* d = Inner();
    return d ? d->PlannedName(dir, realName, dosName) : kDriveNotReady;
  }
  void Forget() override {
    if (inner_) inner_->Forget();
  }
  uint32_t MediumChanges() override { return changes_; }
  // Another medium is marked, counted and read afresh.
  void Look() override {
    if (watch_ && watch_->Same()) return;
    if (watch_) {
      ++changes_;
      inner_.reset();
    }
    watch_ = std::make_shared<MediumWatch>(hostPath_);
  }

 private:
  Drive* Inner() {
    if (!watch_) Look();  // the first operation, or one called on the drive directly
    if (inner_) return inner_.get();
    if (watch_->kind() == MediumKind::kFat) {
      inner_ = std::make_unique<fat::FatDrive>(hostPath_, watch_);
    }
    if (watch_->kind() == MediumKind::kIso) inner_ = std::make_unique<iso::IsoDrive>(hostPath_);
    return inner_.get();
  }

  std::string hostPath_;   // as named: a link there may be pointed at another image
  bool cdDevice_ = false;  // /dev/sr*: a CD-ROM drive with or without a disc
  std::shared_ptr<MediumWatch> watch_;
  std::unique_ptr<Drive> inner_;
  uint32_t changes_ = 0;
};

}  // namespace

// stat follows symbolic links, so a link to an image counts; a missing path does not.
bool IsMediumPath(const std::string& hostPath) {
  struct stat st {};
  return stat(hostPath.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode));
}

std::unique_ptr<Drive> MakeMediumDrive(const std::string& hostPath) {
  return std::make_unique<MediumDrive>(hostPath);
}

}  // namespace dos
