// The lister's selections: which programs and which disks a list holds. The command line
// fills them; the lists apply them to every record they load.
#pragma once

#include <cstdint>
#include <string>

#include "catalogue/records/records.h"

namespace lister {

struct ProgramFilter {
  std::string namePattern = "*";         // 30, star pattern
  std::string filePattern = "*";         // 12, star-contains pattern on NAME.EXT
  std::string descriptionPattern = "*";  // 40, star pattern
  int32_t category = -1;                 // -1 admits every category
  // Packed DOS stamps, compared unsigned: the date is the high word.
  uint32_t stampFrom = 0, stampTo = UINT32_MAX;
  int32_t lengthFrom = 0, lengthTo = INT32_MAX;
  uint16_t onDisk = 0;  // disk index whose programs are wanted; 0 admits every disk
};

struct DiskFilter {
  std::string namePattern = "*";  // 30, star pattern
  int32_t totalFrom = 0, totalTo = INT32_MAX;
  int32_t freeFrom = 0, freeTo = INT32_MAX;
};

// Every field but onDisk, which needs the program's disk links (program_load.h).
bool ProgramPasses(const ProgramFilter& filter, const records::ProgramRecord& program);
bool DiskPasses(const DiskFilter& filter, const records::DiskRecord& disk);

}  // namespace lister
