#include "platform/dos/medium_drive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/fat/bpb.h"
#include "platform/dos/fat/fat_drive.h"
#include "platform/dos/iso/iso_drive.h"
#include "platform/dos/volume_bytes.h"

namespace dos {
namespace {

// An ISO 9660 volume has a volume descriptor ("CD001" after its type byte) at sector 16.
constexpr size_t kIsoMagicAt = 16 * kCdSector + 1;
constexpr size_t kSniffBytes = kIsoMagicAt + 5;
constexpr unsigned kScsiCdromMajor = 11;  // the block devices of CD and DVD drives

class MediumDrive : public Drive {
 public:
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
    return d ? d->IsCdrom() : cdDevice_ || kind_ == MediumKind::kIso;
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
  // Another medium may have been put in: one of another kind gets a drive of its kind
  // (files still open on the old one keep their own handle on it).
  void Forget() override {
    if (!inner_) return;
    inner_->Forget();
    if (Sniff() != kind_) inner_.reset();
  }

 private:
  // What the medium holds now; kUnknown when it cannot be read.
  MediumKind Sniff() const {
    int fd = open(hostPath_.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return MediumKind::kUnknown;
    std::vector<uint8_t> head(kSniffBytes);
    ssize_t n = pread(fd, head.data(), head.size(), 0);
    off_t end = lseek(fd, 0, SEEK_END);
    close(fd);
    if (n <= 0 || end <= 0) return MediumKind::kUnknown;
    return KindOfMedium(head.data(), static_cast<size_t>(n), static_cast<uint64_t>(end));
  }

  Drive* Inner() {
    if (inner_) return inner_.get();
    kind_ = Sniff();
    if (kind_ == MediumKind::kFat) inner_ = std::make_unique<fat::FatDrive>(hostPath_);
    if (kind_ == MediumKind::kIso) inner_ = std::make_unique<iso::IsoDrive>(hostPath_);
    return inner_.get();
  }

  std::string hostPath_;
  MediumKind kind_ = MediumKind::kUnknown;
  bool cdDevice_ = false;  // /dev/sr*: a CD-ROM drive with or without a disc
  std::unique_ptr<Drive> inner_;
};

}  // namespace

MediumKind KindOfMedium(const uint8_t* bytes, size_t size, uint64_t mediumBytes) {
  if (size >= kSniffBytes && std::memcmp(bytes + kIsoMagicAt, "CD001", 5) == 0) {
    return MediumKind::kIso;
  }
  fat::Bpb bpb;
  if (size >= fat::kBootSectorBytes && fat::ParseBootSector(bytes, mediumBytes, bpb)) {
    return MediumKind::kFat;
  }
  return MediumKind::kUnknown;
}

bool IsMediumPath(const std::string& hostPath) {
  struct stat st {};
  return stat(hostPath.c_str(), &st) == 0 && (S_ISREG(st.st_mode) || S_ISBLK(st.st_mode));
}

std::unique_ptr<Drive> MakeMediumDrive(const std::string& hostPath) {
  return std::make_unique<MediumDrive>(hostPath);
}

}  // namespace dos
