// Marking entries: column 1 holds the mark, columns 81- the mark number, which is the
// entry's place in the order of marking.
#include "browser/moves.h"
#include "text/text.h"

namespace browser {
namespace {

constexpr size_t kMarkedWidth = panel::kMarkColumn - 1;

panel::PanelLine FirstColumns(const panel::PanelLine& line) {
  return text::SpacePaddedRight(std::string_view(line).substr(0, kMarkedWidth), kMarkedWidth);
}

// The count rises before it is written, so the first mark gets number 1. Cutting the line to its
// fixed width first removes whatever stood in the number's place.
void Mark(panel::DirectoryPanel& panel, panel::PanelLine& line) {
  line[0] = panel::kMarkChar;
  ++panel.markedCount;
  panel.markedBytes += panel::EntryLength(line);
  line = FirstColumns(line) + std::to_string(panel.markedCount);
}

// Leaves the numbers of the other marks alone; closing the gap is up to the caller.
void Unmark(panel::DirectoryPanel& panel, panel::PanelLine& line) {
  line[0] = ' ';
  --panel.markedCount;
  panel.markedBytes -= panel::EntryLength(line);
  line = FirstColumns(line);
}

}  // namespace

void ToggleMark(panel::DirectoryPanel& panel, int pageSize) {
  panel::PanelLine& line = panel.lines[panel.cursorIndex - 1];
  if (!panel::IsMarked(line)) {
    Mark(panel, line);
  } else {
    // Read before Unmark, which cuts the number off the line.
    int removed = panel::MarkNumber(line);
    Unmark(panel, line);
    for (panel::PanelLine& other : panel.lines) {
      int n = panel::MarkNumber(other);
      // Closes the gap: with marks 1, 2 and 3, removing 2 turns 3 into 2 and leaves 1.
      if (panel::IsMarked(other) && n >= removed)
        other = FirstColumns(other) + std::to_string(n - 1);
    }
  }
  CursorDown(panel, pageSize);
}

// Entries already marked keep their numbers and the rest follow in list order: after two marks the
// next one gets 3.
void MarkAll(panel::DirectoryPanel& panel) {
  for (panel::PanelLine& line : panel.lines) {
    if (!panel::IsMarked(line) && !panel::IsParentLine(line)) Mark(panel, line);
  }
}

void UnmarkAll(panel::DirectoryPanel& panel) {
  for (panel::PanelLine& line : panel.lines) {
    if (panel::IsMarked(line) && !panel::IsParentLine(line)) Unmark(panel, line);
  }
}

}  // namespace browser
