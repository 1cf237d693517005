// The catalogue checked as a whole, and mended where that loses no program and no disk:
// damaged tails, fields out of their ranges, keys used twice, links that lead nowhere,
// programs on disks the catalogue does not hold, category totals that differ from their
// programs. Data only: each finding is a line of text for the screen that shows it.
#pragma once

#include <string>
#include <vector>
#include "platform/dos/dos.h"

namespace check {

struct Finding {
  std::string text;    // what is wrong: the file, the record and the fault
  std::string repair;  // what the repair does about it; empty when nothing can be done
};

// Every file of the catalogue read under the shared lock; empty when all is well.
std::vector<Finding> CheckCatalogue();

// The findings of a check, each repair made, all in one change (all or none) under the
// lock. A damaged tail goes to the file's side file, as every change keeps one. Programs
// and disks are never deleted: a key used twice is given to one record, the other gets a
// free one; programs on a disk the catalogue does not hold are noted as waiting for it.
// What a repair did: its findings with their repairs, and the fault when nothing of it
// could be stored.
struct Repair {
  std::vector<Finding> findings;
  dos::Fault fault;
};
Repair RepairCatalogue();

// The disks whose file list in the file index is missing or incomplete, one note each, and
// an index file that cannot be read. Notes, not faults of the catalogue: the index holds
// only what the disks give again, and ZAVI's Alt+D on a disk reads its list.
std::vector<Finding> CheckFileIndex();

}  // namespace check
