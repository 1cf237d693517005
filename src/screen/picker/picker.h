// The directory picker of the cataloguer and the lookup of file descriptions in the
// DESCRIPT.ION file of a directory.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace picker {

// Modal window listing the subdirectories of path with their dates and descriptions.
// True when the user accepts with F10 (path then holds the directory shown), false on
// Esc. The process's current drive and directory are the same afterwards.
bool PickDirectory(std::string& path);

// Whether path can be entered; the current directory is left as it was.
bool DirectoryReachable(std::string_view path);

// The description (at most 40 characters) of name in the description file of directory,
// or of the current directory; empty when the file or the entry does not exist.
std::string DescriptionOf(std::string_view directory, std::string_view name);
std::string DescriptionInCurrentDir(std::string_view name);

// The picker's list for a directory: one line per plain subdirectory (name padded to
// 14, "<DIR> ", StampText, a blank, 25 characters of description), sorted, "." left out.
std::vector<std::string> SubdirectoryLines(std::string_view path);

}  // namespace picker
