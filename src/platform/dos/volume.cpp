// Capacity, labels, serial numbers and the medium facts of the BIOS and the CD-ROM
// extension, asked of the drive.
#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/dos/machine.h"
#include "platform/dos/path.h"

namespace dos {
namespace {

// DOS reports at most 2 GB minus one byte to programs of this kind.
constexpr int64_t kDosMaxBytes = 2147483647;

// Drive 0 stands for the current drive. The result may be null, so callers test it before use.
Drive* DriveOrCurrent(char drive) {
  return DriveAt(drive == 0 ? CurrentDrive() : drive);
}

}  // namespace

bool DiskSpace(char drive, int64_t& total, int64_t& free) {
  Drive* d = DriveOrCurrent(drive);
  return d && d->Space(total, free);
}

// Returns -1 when there is no drive or its space can't be told, which keeps a failure apart from a
// size of 0. A 4 GB drive reports 2147483647.
int64_t DiskSize(char drive) {
  int64_t total = 0, free = 0;
  if (!DiskSpace(drive, total, free)) return -1;
  return std::min(total, kDosMaxBytes);
}

int64_t DiskFree(char drive) {
  int64_t total = 0, free = 0;
  if (!DiskSpace(drive, total, free)) return -1;
  return std::min(free, kDosMaxBytes);
}

int GetVolumeLabel(char drive, std::string& label) {
  Drive* d = DriveOrCurrent(drive);
  if (!d) return kInvalidDrive;
  std::string label11 = d->Label();
  // FcbToName gets only a label that is there; a volume without one succeeds with an empty string.
  label = label11.empty() ? std::string() : FcbToName(label11);
  return kOk;
}

int SetVolumeLabel(char drive, std::string_view label11) {
  Drive* d = DriveOrCurrent(drive);
  if (!d) return kInvalidDrive;
  // Anything past 11 characters is cut before the check, so a forbidden character there does no
  // harm.
  std::string label(label11.substr(0, 11));
  for (char c : label) {
    if (static_cast<unsigned char>(c) < ' ' ||
        std::string_view("*?./\\|,;:+=[]<>\"").find(c) != std::string_view::npos) {
      return kAccessDenied;
    }
  }
  // The drive gets exactly 11 characters: "data" arrives as DATA and seven blanks.
  // DeleteVolumeLabel passes an empty label instead of blanks.
  label.resize(11, ' ');
  return d->SetLabel(Upper(label));
}

int DeleteVolumeLabel(char drive) {
  Drive* d = DriveOrCurrent(drive);
  return d ? d->SetLabel({}) : kInvalidDrive;
}

bool GetSerial(char drive, uint32_t& serial) {
  Drive* d = DriveOrCurrent(drive);
  return d && d->Serial(serial);
}

uint32_t DiskChanges(char drive) {
  Drive* d = DriveOrCurrent(drive);
  // 0 also stands for a missing drive, so the count alone doesn't tell whether there is one.
  return d ? d->MediumChanges() : 0;
}

int CdromDriveCount() {
  int count = 0;
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (Drive* d = DriveAt(c); d && d->IsCdrom()) ++count;
  }
  return count;
}

char FirstCdromDrive() {
  for (char c = 'A'; c <= 'Z'; ++c) {
    if (Drive* d = DriveAt(c); d && d->IsCdrom()) return c;
  }
  // A is also the answer when no CD-ROM drive exists; CdromDriveCount tells the two cases apart.
  return 'A';
}

int DisketteSectorsPerTrack(char drive) {
  // The letter is used as given here and in ReadVolumeDescriptor: 0 is not replaced by the current
  // drive.
  Drive* d = DriveAt(drive);
  return d ? d->SectorsPerTrack() : 0;
}

bool ReadVolumeDescriptor(char drive, int index, uint8_t* buffer2048) {
  Drive* d = DriveAt(drive);
  return d && d->ReadVolumeDescriptor(index, buffer2048);
}

}  // namespace dos
