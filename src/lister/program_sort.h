// Orders of the program list besides the load order (by name): the user picks one with
// Alt+S, and it holds for every later load of the same list.
#pragma once

#include <vector>

#include "catalogue/records/records.h"

namespace lister {

enum class SortOrder { kName, kFileName, kLength, kDate, kCategory };

// A stable sort of the entries, which come in load order; equal keys keep that order.
// kName leaves them as loaded; kCategory goes by the categories' names.
void SortPrograms(std::vector<records::ProgramRecord>& entries, SortOrder order);

}  // namespace lister
