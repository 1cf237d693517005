/*
 * Draws the forms' item rows and bars and moves the selection between consecutively numbered
 * items; both drawing functions end in the normal colours.
 */
#include "catalogue/forms/form_items.h"

#include "platform/console/console.h"
#include "screen/toolkit/toolkit.h"

namespace cat {

void ItemRow(int row, bool selected, std::string_view lead, std::string_view text) {
  tk::SetNormalColours();
  con::GotoXY(1, row);
  con::Write(lead);
  if (selected) tk::SetHighlightColours();
  con::Write(text);
  tk::SetNormalColours();
}

// True means the key was a selection key, even if the selection was already at its limit, so
// callers compare the old value before redrawing.
bool MoveSelection(key::Code k, int& selected, int first, int last) {
  switch (k) {
    case key::kUp:
      if (selected > first) --selected;
      return true;
    case key::kDown:
      if (selected < last) ++selected;
      return true;
    case key::kHome:
      selected = first;
      return true;
    case key::kEnd:
      selected = last;
      return true;
    default:
      return false;
  }
}

void BarRow(int row, std::string_view text) {
  con::TextColor(con::kLightGrey);
  con::TextBackground(con::kBlue);
  tk::WriteRow(row, text);
  tk::SetNormalColours();
}

}  // namespace cat
