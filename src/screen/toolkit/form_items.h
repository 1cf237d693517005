// What the disk and program forms share: a row of items, one of them selected, chosen with
// the cursor keys; the bars of their comparison screens.
#pragma once

#include <string_view>

#include "platform/keys/keys.h"

namespace toolkit {

// The lead in the normal colours, then the item's text, highlighted when selected.
void ItemRow(int row, bool selected, std::string_view lead, std::string_view text);
// Up and Down one of the items 1 .. last, Home the first, End the last: false for any other
// key.
bool MoveSelection(keys::Code k, int& selected, int last);
// The whole row in light grey on blue, then the normal colours again.
void BarRow(int row, std::string_view text);

}  // namespace toolkit
