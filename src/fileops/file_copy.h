// Copying one file with a progress bar: the copy is written under a temporary name in the
// target directory and put in place only when it is complete, so a failure, a full disk
// or Esc leave the old target whole and no partial file behind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace fileops {

// kFailed: the copy could not be made (the message was shown). kNoRoom: it did not fit
// the target's disk (no message: the caller names what did not fit). kDiskChanged:
// stopped because another disk is in the source's or the target's drive (the message was
// shown). Nothing of a copy that was not made is left in the target.
enum class CopyResult { kCopied, kSkipped, kStopped, kFailed, kNoRoom, kDiskChanged };

// A disk as an operation found it in its drive. Another disk put in meanwhile stops the
// operation: what it read of the first (names, the FAT) says nothing of the second.
struct DiskInDrive {
  char drive = 0;
  uint32_t changes = 0;  // dos::DiskChanges of the drive then
};
struct DisksInUse {
  DiskInDrive source, target;
};

struct CopyTerms {
  // Flushed to the disk before it takes its name: a move deletes the source next. A copy
  // under a free name without it is left to the system's own writing, as cp does; a copy
  // that replaces a file is always flushed first.
  bool flushEach = true;
  // The retry question on a full disk; without it a copy that does not fit gives kNoRoom
  // at once (a marked copy asks once, then goes on with what still fits).
  bool askWhenFull = true;
  // The disks of the operation the copy is part of, as it found them: a disk changed since
  // stops the copy. Without them, the disks as the copy finds them at its start.
  const DisksInUse* disks = nullptr;
};

inline constexpr int kBarCells = 48;

DiskInDrive DiskOf(std::string_view path);
bool StillInDrive(const DiskInDrive& disk);
// "GRESKA!!! Disketa u drajvu X: je promijenjena!!!".
std::string DiskChangedText(char drive);
// True, after DiskChangedText, when another disk is in the drive now; of two, the message
// names the first that changed.
bool DiskChanged(const DiskInDrive& disk);
bool DiskChanged(const DisksInUse& disks);

// The progress box of copies, moves and deletes, empty; the text window is its interior.
void DrawProgressBox();

// The question about an existing target in the progress box: true after "D".
bool AskOverwrite(std::string_view name);

// Cells of the bar for a position in a file of size bytes, rounded; a whole bar for an
// empty file.
int BarCells(int64_t position, int64_t size);

// Copies source\name into the directory target under the source's real name (dos.h),
// drawing into rows 1-2 of the current text window; placed, when given, is the DOS name
// the copy has there. An existing target of that real name is replaced, keeping its own
// names, only after "D" (kSkipped after "N"); Esc confirmed with "D" gives kStopped. The
// copy keeps the source's attributes unless they are archive alone; its stamp is the
// moment of copying. A source and target that are one file are refused with a message. A
// write that fails asks whether to try again; a copy given up says why, naming the file.
// Another disk put into either drive while it runs stops it (kDiskChanged) before the
// copy takes the target's name.
CopyResult CopyFile(std::string_view name, std::string_view source, std::string_view target,
                    CopyTerms terms = {}, std::string* placed = nullptr);

}  // namespace fileops
