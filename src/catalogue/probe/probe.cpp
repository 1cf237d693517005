// The disk probe and the check against the disk file.
#include "catalogue/probe/probe.h"

#include <array>
#include <cctype>

#include "catalogue/records/store.h"
#include "platform/dos/dos.h"
#include "text/text.h"

namespace probe {
namespace {

// Stale index files of the older kinds were empty markers too; anything bigger is a
// user's file that happens to match the pattern.
constexpr uint32_t kMarkerMaxBytes = 16;

std::string Root(char drive) {
  return std::string(1, drive) + ":\\";
}

// "NNNNNN.EXT": six digits and exactly the extension.
bool IsMarkerName(std::string_view name, std::string_view extension) {
  // The extension includes its dot, so ".CAT" asks for exactly 10 characters. The search pattern
  // alone would also let through names such as "MYFILE.CAT".
  if (name.size() != 6 + extension.size() || name.substr(6) != extension) return false;
  for (char c : name.substr(0, 6)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

bool DriveReady(char drive) {
  if (!dos::DriveValid(drive) || dos::DiskSize(drive) < 0) return false;
  dos::SearchRec rec;
  int rc = dos::FindFirst(Root(drive) + "*.*", dos::kAnyFile, rec);
  // A root without a single entry is still a readable disk, so the codes for finding nothing count
  // as ready.
  return rc == dos::kOk || rc == dos::kNoMoreFiles || rc == dos::kFileNotFound;
}

void DeleteStaleMarker(char drive, std::string_view extension) {
  dos::SearchRec rec;
  std::string pattern = Root(drive) + "*" + std::string(extension);
  for (int rc = dos::FindFirst(pattern, dos::kHidden, rec); rc == dos::kOk;
       rc = dos::FindNext(rec)) {
    if (!IsMarkerName(rec.name, extension) || rec.size > kMarkerMaxBytes) continue;
    std::string path = Root(drive) + rec.name;
    // Sets plain attributes first, because DOS does not delete a read-only file.
    dos::SetAttr(path, dos::kArchive);
    dos::Erase(path);
    return;
  }
}

// The first index file whose attributes are exactly hidden, else the last one listed.
std::string FindIndexFile(char drive) {
  std::string found;
  dos::SearchRec rec;
  for (int rc = dos::FindFirst(Root(drive) + "*.CAT", dos::kHidden, rec); rc == dos::kOk;
       rc = dos::FindNext(rec)) {
    if (!IsIndexFileName(rec.name)) continue;
    found = rec.name;
    if (rec.attr == dos::kHidden) break;
  }
  return found;
}

// The primary volume descriptor's bytes summed; 0 when it cannot be read.
uint32_t CdromChecksum(char drive) {
  std::array<uint8_t, 2048> sector{};
  if (!dos::ReadVolumeDescriptor(drive, 0, sector.data())) return 0;
  // At most 2048 * 255 = 522240, so the sum cannot overflow. It ignores the order of the bytes,
  // and different discs can share it, which is why CheckDisk compares the sizes too.
  uint32_t sum = 0;
  for (uint8_t b : sector) sum += b;
  return sum;
}

}  // namespace

uint8_t DetectMedium(char drive) {
  drive = static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
  // Asked before the diskette geometry, where a drive that is no diskette drive gives 0 and would
  // pass for a hard disk.
  if (dos::CdromDriveCount() > 0 && drive == dos::FirstCdromDrive()) return kMediumCdrom;
  switch (dos::DisketteSectorsPerTrack(drive)) {
    case 15:
      return kMedium525;
    case 0:
      return kMediumHardDisk;
    default:
      return kMedium35;
  }
}

DiskProbe ProbeDisk(char drive) {
  drive = static_cast<char>(std::toupper(static_cast<unsigned char>(drive)));
  DiskProbe probe;
  if (!DriveReady(drive)) return probe;
  probe.ready = true;
  DeleteStaleMarker(drive, ".CSK");
  DeleteStaleMarker(drive, ".NCT");

  records::DiskRecord& disk = probe.disk;
  std::string indexName = FindIndexFile(drive);
  if (!indexName.empty()) {
    probe.indexFile = Root(drive) + indexName;
    disk.index = text::TextNumber(indexName.substr(0, 7));
  }
  dos::GetVolumeLabel(drive, probe.label);
  disk.name = WithoutDot(probe.label);
  records::SetDiskFigures(disk, dos::DiskSize(drive), dos::DiskFree(drive));
  disk.medium = DetectMedium(drive);
  if (disk.medium == kMediumCdrom) {
    disk.serial = CdromChecksum(drive);
  } else if (!dos::GetSerial(drive, disk.serial)) {
    disk.serial = 0;
  }
  return probe;
}

CheckOutcome CheckDisk(records::DiskRecord& disk) {
  CheckOutcome outcome;
  if (disk.medium == kMediumCdrom) {
    if (disk.serial == 0) return outcome;
    for (const records::DiskRecord& stored : records::ReadDiskRecords()) {
      if (stored.serial != disk.serial) continue;
      if (stored.totalBytes == disk.totalBytes && stored.freeBytes == disk.freeBytes) {
        outcome.result = DiskCheck::kCatalogued;
        outcome.matchedIndex = disk.index = stored.index;
      }
      return outcome;
    }
    return outcome;
  }
  if (disk.index == 0) return outcome;
  std::optional<records::DiskRecord> stored = records::FindDiskByIndex(disk.index);
  if (!stored) {
    outcome.result = DiskCheck::kStaleIndex;
  } else if (stored->totalBytes != disk.totalBytes || stored->freeBytes != disk.freeBytes ||
             stored->medium != disk.medium) {
    outcome.result = DiskCheck::kChanged;
  } else {
    outcome.result = DiskCheck::kCatalogued;
  }
  return outcome;
}

bool IsIndexFileName(std::string_view name) {
  return IsMarkerName(name, ".CAT");
}

std::string WithoutDot(std::string_view label) {
  size_t dot = label.find('.');
  if (dot == std::string_view::npos) return std::string(label);
  // A dot at the very end is allowed: substr at the string's length gives an empty text, so
  // "MYDISK." becomes "MYDISK".
  return std::string(label.substr(0, dot)) + std::string(label.substr(dot + 1, 3));
}

int SetVolumeLabel(char drive, std::string_view name) {
  std::string label = WithoutDot(name);
  // Padding makes sure that 11 characters can be taken: "DISK1" is passed on with six spaces after
  // it.
  label.resize(14, ' ');
  return dos::SetVolumeLabel(drive, std::string_view(label).substr(0, 11));
}

}  // namespace probe
