// The files of a disk the catalogue holds, read into the file index under a box that shows
// how far the reading is; Esc stops it, the disk staying entered with its file list marked
// incomplete (Alt+D on it later reads it whole).
#pragma once

#include "catalogue/records/records.h"

namespace entry {

// disk: as the disk file holds it. What went wrong is shown in a message box.
void IndexDiskFiles(char drive, const records::DiskRecord& disk);

// The same when the disk file holds disk as it is (a new disk stored, a changed one
// rewritten; not one the form was left without storing).
void IndexDiskFilesIfStored(char drive, const records::DiskRecord& disk);

}  // namespace entry
