// A drive over an image file or a block device: a FAT diskette or disk, or an ISO 9660
// CD-ROM, told apart by the medium's own bytes when it is first used. A medium that cannot
// be read, or holds neither, answers "drive not ready" until it can; after Forget (the
// medium may have been changed) it is looked at afresh.
#pragma once

#include <memory>
#include <string>

#include "platform/dos/drive.h"

namespace dos {

enum class MediumKind { kUnknown, kFat, kIso };

// The kind of what the first 34 KB of a medium hold (bytes may be shorter).
MediumKind KindOfMedium(const uint8_t* bytes, size_t size, uint64_t mediumBytes);
// A host path that names an image file or a block device rather than a directory.
bool IsMediumPath(const std::string& hostPath);
std::unique_ptr<Drive> MakeMediumDrive(const std::string& hostPath);

}  // namespace dos
