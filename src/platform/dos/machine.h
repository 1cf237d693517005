// The DOS machine's drive table: which drive each letter is, its current directory, and
// the current drive. Process-wide, as on the PC.
#pragma once

#include <string>
#include <string_view>

#include "platform/dos/drive.h"
#include "platform/dos/drives.h"

namespace dos {

// A canonical path on its drive: path is "\DIR\NAME" (or "\").
struct Located {
  char letter = 0;
  Drive* drive = nullptr;
  std::string path;
};

// kPathNotFound for an invalid path or an unmapped drive.
int Locate(std::string_view dosPath, Located& where);
// nullptr when unmapped. Every operation reaches its drive through here (and Locate), and
// the drive looks at its medium first (Drive::Look).
Drive* DriveAt(char letter);
// The drive without that look, for what it tells without its disk: host paths, which a
// drive over a medium never has.
Drive* MappedDrive(char letter);
bool IsCurrentDir(char letter, const std::string& path);
void ForgetAllDrives();  // every drive reads its directories afresh

}  // namespace dos
