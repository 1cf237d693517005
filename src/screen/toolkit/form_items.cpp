/*
 * Draws form rows and moves their selection, leaving the key arithmetic to the list cursor and the
 * normal colours set after each row.
 */
#include "screen/toolkit/form_items.h"

#include "platform/console/console.h"
#include "screen/toolkit/list_cursor.h"
#include "screen/toolkit/toolkit.h"

namespace toolkit {

void ItemRow(int row, bool selected, std::string_view lead, std::string_view text) {
  toolkit::SetNormalColours();
  console::GotoXY(1, row);
  console::Write(lead);
  if (selected) toolkit::SetHighlightColours();
  console::Write(text);
  toolkit::SetNormalColours();
}

bool MoveSelection(keys::Code k, int& selected, int last) {
  ListCursor at{.cursor = selected};  // the form shows every item: the top stays
  // With the span equal to the count the top never scrolls, and the step left at 0 makes PgUp and
  // PgDn return false.
  if (!MoveListCursor(at, k, {.count = last, .span = last})) return false;
  selected = at.cursor;
  return true;
}

void BarRow(int row, std::string_view text) {
  console::TextColor(console::kLightGrey);
  console::TextBackground(console::kBlue);
  toolkit::WriteRow(row, text);
  toolkit::SetNormalColours();
}

}  // namespace toolkit
