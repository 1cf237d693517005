// DOS names for the entries of one host directory. A valid 8.3 host name stands for
// itself in upper case; any other (too long, several dots, blanks, forbidden or non-ASCII
// characters, or a second spelling of a name already taken in another letter case) gets
// an alias NAME~N.EXT. The aliases depend only on the set of names, so the same directory
// gives the same aliases in every run, and none equals a real 8.3 name of the directory.
#pragma once

#include <string>
#include <vector>

namespace dos {

// names[i] -> its DOS name (upper case), in the same order.
std::vector<std::string> DosNamesFor(const std::vector<std::string>& hostNames);

}  // namespace dos
