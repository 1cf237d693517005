// A file of an ISO 9660 medium open for reading: its extents read one after another, and
// a zisofs file uncompressed as it is read.
#pragma once

#include <memory>

#include "platform/dos/drive.h"
#include "platform/dos/iso/directory.h"

namespace dos::iso {

// Takes fd, a descriptor of the medium of mediumBytes.
std::unique_ptr<DriveFile> OpenIsoFile(int fd, uint64_t mediumBytes, const IsoEntry& entry);

}  // namespace dos::iso
