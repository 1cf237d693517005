// Entering the disk in a drive into the catalogue and removing it again.
#pragma once

#include "catalogue/records/records.h"

namespace entry {

// Probes the disk into the record and acts on the check: a new disk goes to the disk
// form, a catalogued one is reported, a changed one rewritten on yes, the index file of a
// disk the catalogue does not hold deleted on yes (the caller then enters it again).
// severalDisks: the entry of a program spread over several disks. A drive that is not
// ready is reported and leaves the record as it was.
void EnterDisk(char drive, bool severalDisks, records::DiskRecord& disk);

// The browser's Alt+D: the disk of the drive into the current-disk record, entered when
// it is not catalogued as it is (twice after its stale index file was deleted).
void DiskEntryCommand(char drive, records::DiskRecord& currentDisk);

// The browser's Alt+B: the catalogued disk in the drive out of the catalogue, its index
// file off the disk. The programs on it go too on a yes; else they stay, waiting for the
// disk to be entered again.
void RemoveDisk(char drive);

}  // namespace entry
