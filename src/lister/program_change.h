// Storing a program changed in the lister. Data only: the list shows the outcome.
#pragma once

#include "catalogue/records/records.h"

namespace lister {

// Writes the program over the stored one of its number, in one change with the category
// totals: when its category or its length changed, the stored program's share leaves its
// category and the changed one's goes to its own. False, storing nothing, when no program
// has the number any more (another program deleted it meanwhile).
bool StoreProgramChange(const records::ProgramRecord& changed);

}  // namespace lister
