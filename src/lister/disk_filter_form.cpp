/*
 * Shows a small window with five fields and edits the caller's filter in place, so each confirmed
 * entry counts at once and there is nothing to undo on leaving. A field's number ties its parts
 * together: field 1 is the name pattern, 2 to 5 are the bounds, and field n stands in window row n
 * + 1. A negative bound is one that is not set and shows as blanks.
 */
#include "lister/disk_filter_form.h"

#include <cstdint>
#include <string>

#include "help_viewer/help.h"
#include "lister/disk_list.h"
#include "platform/console/console.h"
#include "screen/toolkit/editline.h"
#include "screen/toolkit/form_items.h"
#include "screen/toolkit/keyloop.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace lister {
namespace {

constexpr int kFields = 5;
// The labels are 14 characters long each, so the editor opens right where the value is drawn; a
// label of another length needs a new column here.
constexpr int kValueColumn = 15;
constexpr uint8_t kPatternMax = 30;  // what /LDO gives, shown in 20 columns
constexpr size_t kPatternShown = 20;
constexpr uint8_t kNumberMax = 10;  // 2147483647

const char* const kLabels[kFields] = {
    "  Opis diska: ", "   Format od: ", "   Format do: ", " Slobodno od: ", " Slobodno do: "};

// Takes fields 2 to 5 only; field 1 would read before the array. The pointer leads into the filter
// itself, so writing through it changes the filter.
int32_t* Bound(DiskFilter& filter, int field) {
  int32_t* bounds[] = {&filter.totalFrom, &filter.totalTo, &filter.freeFrom, &filter.freeTo};
  return bounds[field - 2];
}

std::string Value(DiskFilter& filter, int field) {
  if (field == 1)
    return text::SpacePaddedRight(text::Cut(filter.namePattern, kPatternShown), kPatternShown);
  const int32_t n = *Bound(filter, field);
  return n < 0 ? std::string(9, ' ') : text::RightAlignedNumber(n, 9);
}

void Draw(DiskFilter& filter, int selected) {
  for (int field = 1; field <= kFields; ++field) {
    toolkit::SetNormalColours();
    console::GotoXY(1, field + 1);
    console::Write(kLabels[field - 1]);
    if (field == selected) toolkit::SetHighlightColours();
    console::Write(Value(filter, field));
    // Back to normal before clearing, so that the highlight ends with the value.
    toolkit::SetNormalColours();
    console::ClrEol();
  }
}

void DrawWindow(DiskFilter& filter, int selected) {
  toolkit::DrawFramedWindow(20, 9, 40, 7);
  toolkit::SetNormalColours();
  console::ClrScr();
  Draw(filter, selected);
}

// Digits as a number, kept within the field; what is no digit is passed over.
int32_t BoundNumber(const std::string& text) {
  int64_t n = 0;
  for (char c : text) {
    // The 64-bit n leaves room for one more digit before the cut: "12a3" gives 123, "9999999999"
    // gives 2147483647, and text without digits gives 0.
    if (c >= '0' && c <= '9') n = std::min<int64_t>(n * 10 + (c - '0'), INT32_MAX);
  }
  return static_cast<int32_t>(n);
}

// Esc in the editor keeps the field as it was.
void Edit(DiskFilter& filter, int field) {
  console::GotoXY(kValueColumn, field + 1);
  toolkit::SetNormalColours();
  if (field == 1) {
    std::string text = filter.namePattern;
    if (toolkit::EditLine(0, kPatternMax, text, kPatternShown)) filter.namePattern = text;
    return;
  }
  int32_t& bound = *Bound(filter, field);
  // An unset bound opens as an empty line, not as its negative number.
  std::string text = bound < 0 ? "" : text::NumberText(bound);
  if (toolkit::EditLine(0, kNumberMax, text)) bound = BoundNumber(text);
}

}  // namespace

void DiskFilterForm(DiskFilter& filter, const std::function<void()>& redrawBehind) {
  int selected = 1;
  DrawWindow(filter, selected);
  toolkit::RunKeyLoop([&](keys::Code k) {
    if (toolkit::MoveSelection(k, selected, kFields)) {
      Draw(filter, selected);
      return true;
    }
    switch (k) {
      case keys::kEsc:
        return false;
      case keys::kEnter:
        Edit(filter, selected);
        break;
      case keys::kF1:
        help_viewer::ShowHelp(help_viewer::kDiskListTopic);
        // The list must be drawn before the form, which lies on top of it.
        redrawBehind();
        DrawWindow(filter, selected);
        return true;
      default:
        return true;
    }
    // Only Enter gets here; drawing again puts the edited field back into its padded or cut form.
    Draw(filter, selected);
    return true;
  });
  toolkit::FullScreen();
}

}  // namespace lister
