#include "screen/toolkit/form_items.h"

#include "platform/console/console.h"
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

bool MoveSelection(keys::Code k, int& selected, int first, int last) {
  switch (k) {
    case keys::kUp:
      if (selected > first) --selected;
      return true;
    case keys::kDown:
      if (selected < last) ++selected;
      return true;
    case keys::kHome:
      selected = first;
      return true;
    case keys::kEnd:
      selected = last;
      return true;
    default:
      return false;
  }
}

void BarRow(int row, std::string_view text) {
  console::TextColor(console::kLightGrey);
  console::TextBackground(console::kBlue);
  toolkit::WriteRow(row, text);
  toolkit::SetNormalColours();
}

}  // namespace toolkit
