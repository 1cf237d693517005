// The search screen of the file index, in both programs: the pattern typed on the top row
// and the matches (disk, path, size, date, description) following it as it is typed, the
// first kShownMatches of them with the count of all. A pattern with * or ? matches the file
// name, any other must hold every word (file_index::Find, as rarad --find searches). A
// row below the matches shows the one under the cursor whole: its disk's index and name
// and its path.
#pragma once

#include <cstddef>
#include <functional>

#include "file_index/file_index.h"

namespace file_search {

inline constexpr size_t kShownMatches = 500;

// What Enter does with the match under the cursor: RARAD shows the disk, ZAVI goes to the
// file. True ends the screen; false shows it again as it was.
using OpenMatch = std::function<bool(const file_index::Match& match)>;

// Runs until Esc or until open ends it; leaves normal colours and the whole screen as the
// text window, the cursor hidden.
void FileSearchScreen(const OpenMatch& open);

}  // namespace file_search
