// Programs on several disks: a set of disks visited one after another (the browser's
// Alt+I) and a multi-volume ARJ or RAR archive whose volumes may lie on several disks
// (Ctrl+F9 on its first volume). Each becomes one program whose first disk is firstDisk
// and whose further disks are its links, in order.
//
// The links stay in memory while the disks are visited; the form stores them with the
// program in one change, so a walk given up, declined or killed midway leaves no link
// behind. Every disk visited must be catalogued when the walk leaves it (entered on the
// way when it is not): a disk whose entry is declined ends the command with nothing stored.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalogue/records/records.h"

namespace entry {

// The program form, opened with the record built here (its name still empty: the form
// starts it as the file name). links: the program's further disks, stored with it and its
// link index (an empty list still stores a link index with no links); nullptr for a
// program on one disk, stored without a link index. True when the program was stored.
// ZAVI passes ProgramEntryForm (record, save, name not given, links).
using SetForm = std::function<bool(records::ProgramRecord& program,
                                   const std::vector<records::DiskLinkRecord>* links)>;

// Alt+I in the directory (a DOS path): asks for the number of disks, then for each disk
// in turn in the directory's drive. The program's length is the sum of the disks' used
// bytes, its stamp that of the directory's first entry.
void EnterDiskSet(const std::string& directory, const SetForm& form);

// The archive name.extension (ARJ or RAR) in directory, the first volume of a set: the
// further volumes are looked for by name in the same directory, in the drive after each
// change of disk the user is asked for, until a volume says it is the last. The length is
// the sum of the volumes' sizes. A set of more volumes than a program's disk count holds
// is refused with a message.
void EnterVolumeSet(const std::string& name, const std::string& extension,
                    const std::string& directory, const std::string& description,
                    const SetForm& form);

}  // namespace entry
