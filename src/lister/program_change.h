// Storing a program changed in the lister. Data only: the list shows the outcome.
#pragma once

#include "catalogue/records/records.h"
#include "platform/dos/dos.h"

namespace lister {

struct StoredChange {
  bool found = false;  // a program of the number was there
  dos::Fault fault;    // the change could not be stored: nothing of it was
};

// Writes the program over the stored one of its number, in one change with the category
// totals: when its category or its length changed, the stored program's share leaves its
// category and the changed one's goes to its own. Nothing is stored when no program has
// the number any more (another program deleted it meanwhile).
StoredChange StoreProgramChange(const records::ProgramRecord& changed);

}  // namespace lister
