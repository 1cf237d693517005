// Reading the identity of the disk in a drive and deciding whether the catalogue holds it.
// Floppies and hard disks are known by the hidden index file that disk entry writes into
// their root (NNNNNN.CAT); CD-ROMs, which cannot carry one, by a checksum of their primary
// volume descriptor together with their capacity and free space.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/records/records.h"

namespace probe {

inline constexpr uint8_t kMedium525 = 1;
inline constexpr uint8_t kMedium35 = 2;
inline constexpr uint8_t kMediumHardDisk = 3;
inline constexpr uint8_t kMediumCdrom = 4;

// 4 for the first CD-ROM drive; else by the diskette geometry of the BIOS: 15 sectors per
// track is a 5.25" drive (1), 0 (no diskette drive) a hard disk (3), anything else 3.5" (2).
uint8_t DetectMedium(char drive);

struct DiskProbe {
  bool ready = false;        // false: unmapped, unreadable or without a medium; nothing read
  records::DiskRecord disk;  // name, index, figures, medium and serial as read
  std::string label;         // the volume label as DOS lists it ("MYDISK01.ABC"), or empty
  std::string indexFile;     // full DOS path of the index file the index came from, or empty
};

// Reads the disk in the drive. Deletes the first stale index file of each older kind
// (*.CSK, *.NCT) that looks like one: six digits, the extension, a few bytes at most.
DiskProbe ProbeDisk(char drive);

// The probed record against ".CSD".
enum class DiskCheck : uint8_t {
  kNew = 0,         // not in the catalogue
  kCatalogued = 1,  // stored, and the stored figures agree
  kChanged = 2,     // stored under its index, but capacity, free space or medium differ
  kStaleIndex = 3,  // carries an index file whose number no stored disk has
};
struct CheckOutcome {
  DiskCheck result = DiskCheck::kNew;
  int32_t matchedIndex = 0;  // the stored disk's index for a CD-ROM found, else 0
};
// A CD-ROM found in the catalogue takes the stored index into disk. A serial of 0 (the
// descriptor could not be read) never matches.
CheckOutcome CheckDisk(records::DiskRecord& disk);

// Whether a file name in a root directory is an index file: six digits and ".CAT".
bool IsIndexFileName(std::string_view name);

// A listed label or a typed name freed of its dot: the text before the dot joined with
// up to three characters after it ("MYDISK01.ABC" gives "MYDISK01ABC").
std::string WithoutDot(std::string_view label);
// Replaces the drive's volume label with the first 11 characters of the name freed of its
// dot; the DOS error code (a read-only medium, a CD-ROM, a failed write).
int SetVolumeLabel(char drive, std::string_view name);

}  // namespace probe
