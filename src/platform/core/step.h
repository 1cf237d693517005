// Named steps of the writes whose order keeps data whole when a program is killed
// anywhere: the code calls Step between two writes that must reach the disk in their
// order, so that a test can stop the program at exactly that point rather than at a
// moment chosen by the clock. Nothing happens unless a test set a hook: the programs never
// set one, and nothing from outside them (no variable, no file) can, so a step costs a
// test of one pointer.
#pragma once

#include <string_view>

namespace core {

// The steps called:
//   "written"   a replacement file is written and closed (synced unless asked not to)
//               and not yet put in place: between a copy's data and its entry under its
//               own name, between the commit record's writing and its going in place
//   "renamed"   a rename or replace of an entry was done (dos::Rename, Replace,
//               RenameToReal): between two renames of a change, and after the commit
//               record of the catalogue went in place
//   "fat-copy"  a FAT copy is about to be written: the first of a flush comes after the
//               file data and before the FATs and the directory, the next between copies
using StepHook = void (*)(std::string_view step);
void SetStepHookForTests(StepHook hook);  // nullptr: none
void Step(std::string_view step);

}  // namespace core
