// The disk list of the lister: the catalogued disks one row each, with their details,
// totals, filter form, change, deletion, sorting, printing and the programs of a disk.
#pragma once

#include <cstdint>
#include <functional>

#include "lister/filters.h"

namespace lister {

// Runs until Esc. Not filtered: the filter is reset first (all disks); filtered: the
// filter is used as it is. The filter form writes into filter. Space hands the disk's
// index to programsOfDisk, which shows the programs on it.
void DiskList(bool filtered, DiskFilter& filter,
              const std::function<void(int32_t diskIndex)>& programsOfDisk);

// The search of every catalogued disk's files (the start menu's last item): Enter shows the
// disk of the file as Enter in the list shows a disk.
void FileSearch();

}  // namespace lister
