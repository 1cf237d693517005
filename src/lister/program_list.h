// The program list of the lister: the programs of the catalogue under a panel of the
// category tree, with the details of a program, the disks that hold it, its change and
// deletion, three column layouts and a choice of order.
#pragma once

#include "lister/filters.h"

namespace lister {

enum class ProgramListMode {
  kBrowse,     // from the start menu: the selection reset, the root's programs first
  kSelection,  // the programs that pass the filter as the caller left it
};

// Runs until Esc; leaves normal colours and the whole screen as the text window. The
// filter's category follows the user's walk of the tree; F5 resets the filter.
void ProgramList(ProgramListMode mode, ProgramFilter& filter);

}  // namespace lister
