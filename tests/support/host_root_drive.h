// The host's root as DOS drive U:, so that a configuration can name host programs (the
// archivers) by DOS paths.
#pragma once

#include "platform/dos/drives.h"

namespace testing_support {

struct HostRootDrive {
  HostRootDrive() {
    dos::DriveMapping facts;
    facts.hostRoot = "/";
    dos::MapDrive('U', facts);
  }
  ~HostRootDrive() { dos::UnmapDrive('U'); }
  HostRootDrive(const HostRootDrive&) = delete;
  HostRootDrive& operator=(const HostRootDrive&) = delete;
};

}  // namespace testing_support
