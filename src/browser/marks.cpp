// Marking entries: column 1 holds the mark, columns 81- the mark number, which is the
// entry's place in the order of marking.
#include "browser/moves.h"
#include "text/text.h"

namespace brw {
namespace {

constexpr size_t kMarkedWidth = kMarkColumn - 1;

PanelLine FirstColumns(const PanelLine& line) {
  return txt::SpacePaddedRight(std::string_view(line).substr(0, kMarkedWidth), kMarkedWidth);
}

void Mark(DirectoryPanel& panel, PanelLine& line) {
  line[0] = kMarkChar;
  ++panel.markedCount;
  panel.markedBytes += EntryLength(line);
  line = FirstColumns(line) + std::to_string(panel.markedCount);
}

void Unmark(DirectoryPanel& panel, PanelLine& line) {
  line[0] = ' ';
  --panel.markedCount;
  panel.markedBytes -= EntryLength(line);
  line = FirstColumns(line);
}

}  // namespace

void ToggleMark(DirectoryPanel& panel, int pageSize) {
  PanelLine& line = panel.lines[panel.cursorIndex - 1];
  if (!IsMarked(line)) {
    Mark(panel, line);
  } else {
    int removed = MarkNumber(line);
    Unmark(panel, line);
    for (PanelLine& other : panel.lines) {
      int n = MarkNumber(other);
      if (IsMarked(other) && n >= removed) other = FirstColumns(other) + std::to_string(n - 1);
    }
  }
  CursorDown(panel, pageSize);
}

void MarkAll(DirectoryPanel& panel) {
  for (PanelLine& line : panel.lines) {
    if (!IsMarked(line) && !IsParentLine(line)) Mark(panel, line);
  }
}

void UnmarkAll(DirectoryPanel& panel) {
  for (PanelLine& line : panel.lines) {
    if (IsMarked(line) && !IsParentLine(line)) Unmark(panel, line);
  }
}

}  // namespace brw
