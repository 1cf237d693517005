// The file operations that keep DESCRIPT.ION in step: delete a file with its line, rename
// a file with its line, set or edit descriptions. Every rewrite of the description file
// goes through the descriptions module, and a directory's file is rewritten once per
// operation however many names it touches.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "panel/panel.h"

namespace fileops {

inline constexpr size_t kNewNameLength = 12;

// Deletes directory\name (made archive only first) and then its description line; the
// DOS code of the deletion. DESCRIPT.ION itself is deleted as a plain file.
int DeleteFile(std::string_view directory, std::string_view name);

// Whether a typed name can be the new name of an entry: not empty, no "\", "/", ":",
// "*", "?", blanks, not "." or "..".
bool ValidNewName(std::string_view name);
// Asks for a new name of directory\name and renames it without replacing anything; its
// description line goes with it. Nothing changes after Esc, a refused name or a failed
// rename.
void RenameFile(std::string_view directory, std::string_view name);

// Sets the description of directory\name to description when given, else lets the user
// edit the present one (Esc writes nothing). An empty description removes the line.
void SetDescription(std::string_view name, std::string_view directory, std::string_view description,
                    bool given);

// The text for the entry with a mark number: the first "###" replaced by the number.
std::string NumberedDescription(std::string_view text, int markNumber);
// Alt+O: with marks, asks once and gives every marked entry the typed description (see
// NumberedDescription) in one rewrite; without, edits the description of the entry
// under the cursor.
void DescribeEntries(const panel::DirectoryPanel& panel);

}  // namespace fileops
