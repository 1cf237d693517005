// Copying one file with a progress bar: the copy is written under a temporary name in the
// target directory and put in place only when it is complete, so a failure, a full disk
// or Esc leave the old target whole and no partial file behind.
#pragma once

#include <cstdint>
#include <string_view>

namespace fileops {

enum class CopyResult { kCopied, kSkipped, kStopped, kFailed };

inline constexpr int kBarCells = 48;

// The progress box of copies, moves and deletes, empty; the text window is its interior.
void DrawProgressBox();

// The question about an existing target in the progress box: true after "D".
bool AskOverwrite(std::string_view name);

// Cells of the bar for a position in a file of size bytes, rounded; a whole bar for an
// empty file.
int BarCells(int64_t position, int64_t size);

// Copies source\name to target\name, drawing into rows 1-2 of the current text window.
// An existing target is replaced only after "D" (kSkipped after "N"); Esc confirmed with
// "D" gives kStopped. The copy keeps the source's attributes unless they are archive
// alone; its stamp is the moment of copying. A source and target that are one file are
// refused with a message. A copy that replaces a file is flushed to the disk before it
// takes its place; so is every copy with flushEach (a move deletes the source next), while
// without it a copy under a free name is left to the system's own writing, as cp does.
CopyResult CopyFile(std::string_view name, std::string_view source, std::string_view target,
                    bool flushEach = true);

}  // namespace fileops
