// DOS names for the entries of one host directory. A valid 8.3 host name stands for
// itself in upper case; any other (too long, several dots, blanks, forbidden or non-ASCII
// characters, or a second spelling of a name already taken in another letter case) gets
// an alias: up to three characters of the name, a tilde and four characters of a hash of
// the whole host name (Long File Name.text -> LON~K3Q7.TEX). An alias so depends on its
// own host name alone: adding, removing or renaming other entries leaves it as it is, and
// the same directory gives the same aliases in every run. In the rare case of two names
// with one hash, the one first in host-name order keeps it; the other takes the hash of
// its name with a salt. No alias equals a real 8.3 name of the directory.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// What the names of a directory were earlier in this run: an alias a name had keeps
// being its alias, and a DOS name whose entry went is never given to another entry.
struct AliasMemory {
  std::function<std::string_view(const std::string& host)> earlier;  // "" when none
  std::function<bool(const std::string& dos)> retired;
};

// names[i] -> its DOS name (upper case), in the same order.
std::vector<std::string> DosNamesFor(const std::vector<std::string>& hostNames,
                                     const AliasMemory& memory = {});

// The alias a new entry gets in a directory whose other names keep theirs: the first
// choice of its hash that is not unavailable (taken in the directory, or retired there).
std::string NewAlias(std::string_view host,
                     const std::function<bool(const std::string& dos)>& unavailable);

}  // namespace dos
