// F10, Alt+F10 and Del on marked entries: a dialog with the target (copy, move) and the
// subdirectory
// checkbox, then every marked file copied, moved or deleted with its description and, when the
// box is ticked, every marked directory with its whole tree, a progress box counting the
// entries.
#pragma once

#include <cstdint>
#include <string>

#include "panel/panel.h"
#include "platform/dos/walk.h"

namespace fileops {

enum class Operation : uint8_t { kCopy = 1, kMove = 2, kDelete = 3 };

inline constexpr size_t kTargetLength = 44;

// The dialog; false after Esc. withSubdirectories starts as PODDIREKTORIJI and F1 flips
// it for this operation only; copy and move edit target (F2 picks it from the tree).
bool AskMarked(Operation op, bool& withSubdirectories, std::string& target);

struct CopyOptions {
  bool withSubdirectories = false;  // marked directories go too, each with its tree
  bool withDescriptions = false;
  bool move = false;  // each source goes once it is in target
};

// Copies the marked entries into target; their descriptions go along (one rewrite of the
// target's DESCRIPT.ION, replacing lines of the same names) when withDescriptions is set
// and DESCRIPT.ION itself is not marked. A marked directory is copied with its tree, its
// own DESCRIPT.ION files as plain files; never into itself or below itself. A move renames
// on one drive when the target name is free, and otherwise deletes each source only after
// its copy is complete. A move keeps every file beside its description line: the target's
// lines are written before the files appear there (a marked DESCRIPT.ION, and each tree
// level's, is copied first), the source's go after the files left it (its DESCRIPT.ION
// last, when nothing it describes stayed). Links are never followed: copied as links
// where the target drive holds them (a host directory), else skipped with a message, as
// is a directory the walk over a tree passes over (dos::TreeWalk). A full target disk
// asks the retry once; then what does not fit is left out, the rest goes, and one box
// names what was left out. Another disk in the source's drive than the panel was read
// from, or in the target's than at the start, stops it with a message naming the drive;
// nothing it copied then takes a final name, and a disk taken out keeps its description
// file. The temporaries killed copies left in target go first.
void CopyMarked(const panel::DirectoryPanel& panel, const std::string& target, CopyOptions options);

// Deletes the marked entries of the panel's directory (its description file rewritten
// once, DESCRIPT.ION itself deleted last); directories only with withSubdirectories.
// Another disk in the drive than the panel was read from stops it, as it stops a copy.
void DeleteMarked(const panel::DirectoryPanel& panel, bool withSubdirectories);

// Deletes directory\name with everything below it. Links and special files inside are
// neither followed nor deleted (a message names them), so their directory stays; so does
// a directory the walk passes over (dos::TreeWalk).
void DeleteTree(const std::string& directory);

// The message for a directory a walk over a tree passed over: one it had entered before
// (a damaged medium naming a directory above again), or one too deep below its start.
std::string PassedOverText(const dos::PassedOver& passed);

}  // namespace fileops
