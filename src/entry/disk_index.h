// The files of a disk the catalogue holds, read into the file index under a box that shows
// how far the reading is; Esc stops it, the disk staying entered with its file list marked
// incomplete (Alt+D on it later reads it whole).
#pragma once

#include <functional>
#include <string>

#include "catalogue/records/records.h"
#include "file_index/file_index.h"

namespace entry {

// disk: as the disk file holds it. What went wrong is shown in a message box.
void IndexDiskFiles(char drive, const records::DiskRecord& disk);

// The same when the disk file holds disk as it is (a new disk stored, a changed one
// rewritten; not one the form was left without storing).
void IndexDiskFilesIfStored(char drive, const records::DiskRecord& disk);

// Runs work under the box of a disk's walk: head, " (ESC-Prekid): ", the count and the
// directory, drawn afresh whenever work tells its progress and shown at most once a clock
// tick; Esc stops the walk.
void ShowWalking(const std::string& head,
                 const std::function<void(const file_index::Progress& progress)>& work);

}  // namespace entry
