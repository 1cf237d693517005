// Disk images made at test time with the host's own tools (mkfs.fat, mtools, fsck.fat,
// xorriso) in a temporary tree, mapped to drive letters. Tests that need a tool the host
// lacks are skipped with its name.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dos_fixture.h"
#include "platform/dos/machine.h"

namespace dostest {

using testing_support::HaveTool;

class ImageTest : public DosTest {
 protected:
  void SetUp() override;
  // Runs a shell command line (paths made by the test only); its exit status.
  static int Sh(const std::string& command);
  // A FAT image of the given mkfs.fat arguments (before the path), e.g. "-n DISK 1440".
  std::string MakeFat(const std::string& name, const std::string& mkfsArgs,
                      const std::string& blocks);
  // Whole output and exit status of fsck.fat -n.
  static std::string Fsck(const std::string& image, int& status);

 public:  // also for forked children, which have no test object
  // A file on a drive written through the drive, as a program would.
  static int WriteFile(const std::string& dosPath, const std::string& bytes, bool create = true);
  static std::string ReadFile(const std::string& dosPath);
  static std::string Listing(const std::string& dosPattern, uint8_t attr = dos::kAnyFile);
};

}  // namespace dostest
