/*
 * Runs a five-field form in a framed window over the disk list and writes each confirmed edit
 * straight into the caller's filter. The key loop moves the selection or opens the line editor on
 * the selected field, then redraws the fields from the filter. Esc in the form only closes it;
 * edits confirmed before stay.
 */
#include "lister/disk_filter_form.h"

#include <cstdint>
#include <string>

#include "catalogue/forms/form_items.h"
#include "help/help.h"
#include "lister/disk_list.h"
#include "platform/console/console.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace lst {
namespace {

constexpr int kFields = 5;
// Each label is 14 characters long, so the editor opens exactly over the drawn value.
constexpr int kValueColumn = 15;
constexpr uint8_t kPatternMax = 30;  // what /LDO gives, shown in 20 columns
constexpr size_t kPatternShown = 20;
constexpr uint8_t kNumberMax = 10;  // 2147483647

const char* const kLabels[kFields] = {
    "  Opis diska: ", "   Format od: ", "   Format do: ", " Slobodno od: ", " Slobodno do: "};

int32_t* Bound(DiskFilter& filter, int field) {
  // Fields 2 to 5 map to entries 0 to 3; field 1 is the name pattern and must not be passed. The
  // pointer leads into filter, so writing through it changes the filter.
  int32_t* bounds[] = {&filter.totalFrom, &filter.totalTo, &filter.freeFrom, &filter.freeTo};
  return bounds[field - 2];
}

std::string Value(DiskFilter& filter, int field) {
  if (field == 1)
    return txt::SpacePaddedRight(txt::Cut(filter.namePattern, kPatternShown), kPatternShown);
  const int32_t n = *Bound(filter, field);
  return n < 0 ? std::string(9, ' ') : txt::RightAlignedNumber(n, 9);
}

void Draw(DiskFilter& filter, int selected) {
  for (int field = 1; field <= kFields; ++field) {
    tk::SetNormalColours();
    con::GotoXY(1, field + 1);
    con::Write(kLabels[field - 1]);
    if (field == selected) tk::SetHighlightColours();
    con::Write(Value(filter, field));
    // Back to normal before the rest of the row is cleared, or the highlight would run on to the
    // window's edge.
    tk::SetNormalColours();
    con::ClrEol();
  }
}

void DrawWindow(DiskFilter& filter, int selected) {
  tk::DrawFramedWindow(20, 9, 40, 7);
  tk::SetNormalColours();
  con::ClrScr();
  Draw(filter, selected);
}

// Digits as a number, kept within the field; what is no digit is passed over.
int32_t BoundNumber(const std::string& text) {
  int64_t n = 0;
  for (char c : text) {
    // The 64-bit product cannot overflow before it is capped: 9999999999 ends as 2147483647.
    // "12a5" gives 125, and a text without digits gives 0.
    if (c >= '0' && c <= '9') n = std::min<int64_t>(n * 10 + (c - '0'), INT32_MAX);
  }
  return static_cast<int32_t>(n);
}

// Esc in the editor keeps the field as it was.
void Edit(DiskFilter& filter, int field) {
  con::GotoXY(kValueColumn, field + 1);
  tk::SetNormalColours();
  if (field == 1) {
    std::string text = filter.namePattern;
    if (tk::EditLine(0, kPatternMax, text, kPatternShown)) filter.namePattern = text;
    return;
  }
  int32_t& bound = *Bound(filter, field);
  std::string text = bound < 0 ? "" : txt::NumberText(bound);
  if (tk::EditLine(0, kNumberMax, text)) bound = BoundNumber(text);
}

}  // namespace

void DiskFilterForm(DiskFilter& filter, const std::function<void()>& redrawBehind) {
  int selected = 1;
  DrawWindow(filter, selected);
  tk::RunKeyLoop([&](key::Code k) {
    if (cat::MoveSelection(k, selected, 1, kFields)) {
      Draw(filter, selected);
      return true;
    }
    switch (k) {
      case key::kEsc:
        return false;
      case key::kEnter:
        Edit(filter, selected);
        break;
      case key::kF1:
        hlp::ShowHelp(kDiskListHelpTopic);
        // The list is drawn first, since the form's window lies over it.
        redrawBehind();
        DrawWindow(filter, selected);
        return true;
      default:
        return true;
    }
    Draw(filter, selected);
    return true;
  });
  // Gives the caller the whole screen again; until here coordinates count from the form's window.
  con::Window(1, 1, con::kColumns, con::kRows);
  tk::SetNormalColours();
}

}  // namespace lst
