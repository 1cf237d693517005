// A drive over an image file or a block device: a FAT diskette or disk, or an ISO 9660
// CD-ROM, told apart by the medium's own bytes. Every operation first makes sure the
// medium is still the one it read (Look, medium_watch.h): another one put in (the image file
// replaced or overwritten, the link named in the drive map pointed elsewhere, another disc
// in the device) is read afresh as a new disk and counted (MediumChanges). A medium that
// cannot be read, or holds neither, answers "drive not ready" until another is put in.
#pragma once

#include <memory>
#include <string>

#include "platform/dos/drive.h"

namespace dos {

// A host path that names an image file or a block device rather than a directory.
bool IsMediumPath(const std::string& hostPath);
// hostPath as named, not resolved: a link there is followed afresh at every look.
std::unique_ptr<Drive> MakeMediumDrive(const std::string& hostPath);

}  // namespace dos
