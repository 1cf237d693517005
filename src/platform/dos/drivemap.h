// How the drive letters are chosen at start: "/" as C:, mounted removable and optical
// media (diskettes as A: and B:, the others from D: on), then the map variable.
//
// The map variable DORVEX_DRIVES holds entries separated by ";", each a drive letter, "="
// and a host directory, optionally followed by ",label=NAME", ",serial=XXXX-XXXX" and
// ",medium=N" (1 5.25" diskette, 2 3.5" diskette, 3 hard disk, 4 CD-ROM):
//   DORVEX_DRIVES='A=/srv/floppy,label=GAMES,serial=1A2B-3C4D,medium=2;D=/media/cdrom'
// A letter with nothing after "=" is taken away. An image file or a block device in place
// of the directory is a FAT or ISO 9660 medium (medium_drive.h).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos/drives.h"
#include "platform/dos/mounts.h"

namespace dos {

inline constexpr char kDriveMapVariable[] = "DORVEX_DRIVES";

struct MapEntry {
  char letter = 0;
  bool unmap = false;
  DriveMapping mapping;
};

// Entries it cannot read are left out and given in rejected.
std::vector<MapEntry> ParseDriveMap(std::string_view text, std::vector<std::string>& rejected);

struct MediaMount {
  std::string mountPoint;
  bool diskette = false;
};

// The mounts of removable and optical media: devices mounted below /media, /run/media
// or /mnt.
std::vector<MediaMount> MediaMounts(const std::vector<MountEntry>& mounts);
// Letters for them, in mount point order, skipping the letters in taken.
std::vector<std::pair<char, std::string>> AssignMediaLetters(std::vector<MediaMount> media,
                                                             std::string taken);

}  // namespace dos
