// A drive bigger than DOS's figures reach: a FAT32 image of 3 GiB made with mkfs.fat
// (sparse, so a few megabytes on the disk), mapped for the life of a test. Throws when it
// cannot be made; a test checks Available() first and skips without mkfs.fat.
#pragma once

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "support/host_tools.h"
#include "support/temp_drive.h"

namespace testing_support {

class LargeFatDrive {
 public:
  static bool Available() { return HaveTool("mkfs.fat"); }

  explicit LargeFatDrive(char letter) : letter_(letter) {
    std::string image = images_.Host("BIG.IMG");
    std::string make = "mkfs.fat -F 32 -C " + image + " 3145728 >/dev/null";
    if (std::system(make.c_str()) != 0) throw std::runtime_error("mkfs.fat failed");
    dos::DriveMapping facts;
    facts.hostRoot = image;
    dos::MapDrive(letter_, facts);
  }
  ~LargeFatDrive() { dos::UnmapDrive(letter_); }
  LargeFatDrive(const LargeFatDrive&) = delete;
  LargeFatDrive& operator=(const LargeFatDrive&) = delete;

 private:
  char letter_;
  TempDrive images_{'Y'};
};

}  // namespace testing_support
