// What the lister writes instead of showing: a list option's selection into a pipe or a
// file (the printed pages without their form feeds) or as records (--format), the
// duplicates the same ways, and the export. Data only: the program puts the text out.
#pragma once

#include <string>

#include "lister/options.h"

namespace lister {

// For a list action or kDuplicates. No category tree can be shown, so /LPV selects from
// every category, as the tree left with Esc does.
std::string WrittenList(const CommandLine& line);

// The whole catalogue as JSON (catalogue_export.h).
std::string WrittenExport();

}  // namespace lister
