// Marking entries: column 1 holds the mark, columns 81- the mark number, which is the
// entry's place in the order of marking.
#include "browser/moves.h"
#include "text/text.h"

namespace brw {
namespace {

constexpr size_t kMarkedWidth = pnl::kMarkColumn - 1;

// Cuts off an old mark number, or pads a short line, so that a number appended next starts exactly
// at kMarkColumn.
pnl::PanelLine FirstColumns(const pnl::PanelLine& line) {
  return txt::SpacePaddedRight(std::string_view(line).substr(0, kMarkedWidth), kMarkedWidth);
}

// The count is raised first and then written as the number: with two entries marked, the next gets
// 3. The line must not be marked already, or it would be counted twice.
void Mark(pnl::DirectoryPanel& panel, pnl::PanelLine& line) {
  line[0] = pnl::kMarkChar;
  ++panel.markedCount;
  panel.markedBytes += pnl::EntryLength(line);
  line = FirstColumns(line) + std::to_string(panel.markedCount);
}

void Unmark(pnl::DirectoryPanel& panel, pnl::PanelLine& line) {
  line[0] = ' ';
  --panel.markedCount;
  panel.markedBytes -= pnl::EntryLength(line);
  line = FirstColumns(line);
}

}  // namespace

// Needs a cursor on an existing entry, since the line is taken without a check.
void ToggleMark(pnl::DirectoryPanel& panel, int pageSize) {
  pnl::PanelLine& line = panel.lines[panel.cursorIndex - 1];
  if (!pnl::IsMarked(line)) {
    Mark(panel, line);
  } else {
    // Read before Unmark, which cuts the number off the line.
    int removed = pnl::MarkNumber(line);
    Unmark(panel, line);
    for (pnl::PanelLine& other : panel.lines) {
      int n = pnl::MarkNumber(other);
      // Closes the gap: with marks 1, 2 and 3, removing 2 turns 3 into 2 and leaves 1 alone.
      // Without this the next Mark would give out a number already in use.
      if (pnl::IsMarked(other) && n >= removed) other = FirstColumns(other) + std::to_string(n - 1);
    }
  }
  CursorDown(panel, pageSize);
}

// Entries already marked keep their numbers, and the new ones carry on from markedCount.
void MarkAll(pnl::DirectoryPanel& panel) {
  for (pnl::PanelLine& line : panel.lines) {
    if (!pnl::IsMarked(line) && !pnl::IsParentLine(line)) Mark(panel, line);
  }
}

// Does no renumbering between the steps, unlike ToggleMark, as the marks further down go in the
// same pass.
void UnmarkAll(pnl::DirectoryPanel& panel) {
  for (pnl::PanelLine& line : panel.lines) {
    if (pnl::IsMarked(line) && !pnl::IsParentLine(line)) Unmark(panel, line);
  }
}

}  // namespace brw
