// The disk list's filter form: the name pattern and the bounds of capacity and free space.
#pragma once

#include <functional>

#include "lister/filters.h"

namespace lister {

// Edits the filter until Esc; the caller loads its list again. redrawBehind draws the
// list under the form after the help covered it.
void DiskFilterForm(DiskFilter& filter, const std::function<void()>& redrawBehind);

}  // namespace lister
