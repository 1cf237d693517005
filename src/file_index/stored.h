// Inside the file index: what reads and changes of the index file share.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "catalogue/records/records.h"
#include "file_index/database.h"
#include "file_index/file_index.h"

namespace file_index {

// The columns of an entry, in Entry's order, after its id and disk.
inline constexpr const char* kEntryColumns =
    "e.id, e.disk, e.dir, e.name, e.dos_path, e.member, e.size, e.stamp, e.attr, e.description";
Entry EntryOfRow(const Statement& row);  // a row of kEntryColumns

// Whether the disk file's record is still the disk that was read (its name may change).
bool SameMedium(const records::DiskRecord& a, const records::DiskRecord& b);

// The disks whose records the disk file holds as they were stored, by index.
struct StoredDisk {
  records::DiskRecord disk;  // as the disk file holds it now
  bool complete = false;
  int64_t entries = 0;
  char drive = 0;  // the drive it was read from, 0 when that is not known
};
using Agreeing = std::map<int32_t, StoredDisk>;

// Runs work over the index opened for a read, under the catalogue's shared lock, with the
// disks that agree with the disk file. Without an index file work does not run (present
// false); a file that cannot be read is the fault.
struct Read {
  bool present = false;
  Fault fault;
};
Read ReadIndex(const std::function<void(Database& db, const Agreeing& agreeing)>& work);

// The lines that tell why the index file could not be read or written.
Fault ReadFault(const std::string& reason);
Fault WriteFault(const std::string& reason);

}  // namespace file_index
