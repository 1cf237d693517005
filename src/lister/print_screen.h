// Printing a list from its screen: the job behind a box, then a message that says where
// the pages went.
#pragma once

#include <string>

#include "lister/print_pages.h"

namespace lister {

void PrintList(const PrintedList& list, const std::string& fileName);

}  // namespace lister
