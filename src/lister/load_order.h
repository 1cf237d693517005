// The order in which the program list shows the programs it loads.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lister {

// The positions of names (in file order) in list order. Each name goes in front of the
// first earlier one that is not below it over their common length, ignoring letter case:
// a later equal name goes first, and so does a longer name after its prefix.
std::vector<size_t> ProgramListOrder(const std::vector<std::string>& names);
// The same over count names, the i-th given by name(i), which are not copied.
std::vector<size_t> ProgramListOrder(size_t count,
                                     const std::function<std::string_view(size_t)>& name);

}  // namespace lister
