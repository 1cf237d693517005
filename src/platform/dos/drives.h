// The drive map: which host directory, disk image or device each DOS drive letter
// stands for, with the facts a plain directory cannot tell (label, serial, medium).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace dos {

struct DriveMapping {
  std::string hostRoot;              // host directory the drive's root maps onto
  std::optional<std::string> label;  // volume label for a plain directory
  std::optional<uint32_t> serial;
  int medium = 0;  // 0 from the host; 1 5.25" diskette, 2 3.5" diskette, 3 hard disk, 4 CD-ROM
};

// Maps a drive letter; replaces any mapping of the letter. Its current directory is the root.
void MapDrive(char letter, const DriveMapping& mapping);
void UnmapDrive(char letter);
// Rebuilds the map from the host: "/" as C:, mounted media, then the map variable of the
// environment; the current drive and directory follow the process's current directory.
void InitDrives();

// Another program (a child) may have changed directories: every drive reads them afresh.
void NoteOutsideChanges();

}  // namespace dos
