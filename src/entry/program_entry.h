// Entering programs from the files of the current disk: one marked file after another
// (Ctrl+F9), all marked files as one program (Alt+X), a directory tree as one (Alt+C).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "archive_readers/archive.h"
#include "catalogue/records/records.h"
#include "panel/panel.h"
#include "platform/dos/walk.h"

namespace entry {

// The name of a program entered from a file by the setting IME: 1 the file name (NAME or
// NAME.EXT), 2 the description, 3 the description or else the file name, 4 (and any other
// code) none; at most 30 characters.
std::string ProgramNameFor(const std::string& fileName, const std::string& extension,
                           const std::string& description, uint8_t ime);

// A file to be entered: its DOS name split as the panel shows it, the directory holding it
// (with the backslash) and its description.
struct ProgramFile {
  std::string name, extension, directory, description;
  uint32_t stamp = 0;
  int32_t length = 0;
};
// Where the program's date and length come from: the file on the disk (a file that cannot
// be opened as a regular file is not entered), the date given (read with its directory)
// and the length from the file, or the record given (an archive's member, or several files
// summed by the caller).
enum class FileFacts : uint8_t { kFromFile, kLengthFromFile, kGiven };

// Builds the program of the file on the disk and hands it to the program form (stored at
// once with ZAVI = 1); the current category follows the program's.
void EnterProgramFile(ProgramFile file, FileFacts facts, const records::DiskRecord& disk);

// The total length of every regular file below the directory (a path ending in "\"), in 64
// bits, and in latest the newest stamp of any entry below, directories included. Symbolic
// links, devices and pipes are passed over; so is a directory entered before or too deep
// (dos::TreeWalk), named in passedOver when given.
int64_t TreeTotals(const std::string& directory, uint32_t& latest,
                   std::vector<dos::PassedOver>* passedOver = nullptr);

// Probes the disk in the drive into disk and enters it when the catalogue does not hold it
// as it is. False, after saying so, when it is still not in the catalogue: no program may
// then name it. severalDisks: for a program on several disks (Alt+I).
bool MakeSureCatalogued(char drive, records::DiskRecord& disk, bool severalDisks = false);

// Alt+C: the directory (with the backslash) and everything below it as one program; a
// message names the first directory the walk passed over.
void EnterDirectoryTree(const std::string& directory);

// A marked archive continued on further volumes goes to this entry of the whole set.
using VolumeSetEntry =
    std::function<void(const std::string& name, const std::string& extension,
                       const std::string& directory, const std::string& description)>;
// Ctrl+F9: each marked entry as a program of its own, after a yes and the disk check, on
// currentDisk. Without the form (ZAVI = 1) the whole batch is one change of the catalogue.
// The caller reads the panel again, or clears the marks inside an archive.
// Inside an archive, level is the listing the panel shows: a member's name, length and date
// come from it (a long name shifts the line's columns; RAR 1.4 lays its lines out its own
// way); without it they are read from the line.
void EnterEachMarked(const panel::DirectoryPanel& panel, records::DiskRecord& currentDisk,
                     const VolumeSetEntry& enterVolumeSet,
                     const archive_readers::Listing* level = nullptr);
// Alt+X: the marked entries as one program named after the first, of their total length
// and the newest date among them.
void EnterMarkedAsOne(const panel::DirectoryPanel& panel, records::DiskRecord& currentDisk,
                      const archive_readers::Listing* level = nullptr);

}  // namespace entry
