// What fsck.fat finds wrong with an image beyond what a program killed while writing may
// leave: clusters it had claimed but no entry names yet, and a FAT copy behind the first
// when the kill fell between the copies (the first, already whole, is the one used).
#pragma once

#include <sstream>
#include <string>

#include "support/host_tools.h"

namespace testing_support {

// The lines of fsck.fat -n's report that tell of damage; empty for a sound image.
inline std::string FsckDamage(const std::string& image) {
  std::istringstream in(Run("fsck.fat -n '" + image + "' 2>&1"));
  std::string line, damage;
  while (std::getline(in, line)) {
    bool benign = line.empty() || line.rfind("fsck.fat ", 0) == 0 || line.find("Checking") == 0 ||
                  line.find("Leaving filesystem unchanged") != std::string::npos ||
                  line.find("files,") != std::string::npos ||
                  line.find("unused clusters") != std::string::npos ||
                  line.find("Free cluster summary") != std::string::npos ||
                  line.find("Reclaim") != std::string::npos ||
                  line.find("FATs differ but appear to be intact") != std::string::npos ||
                  line.find("Using first FAT") != std::string::npos;
    if (!benign) damage += line + "\n";
  }
  return damage;
}

}  // namespace testing_support
