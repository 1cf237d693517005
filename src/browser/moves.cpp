// Cursor, page and directory movement of the browser.
#include <algorithm>

#include "browser/moves.h"
#include "screen/toolkit/list_cursor.h"

namespace browser {
namespace {

int Count(const panel::DirectoryPanel& panel) {
  return static_cast<int>(panel.lines.size());
}

// With the top at 5 and a page of 10 the last entry shown is 14, so 15 lies beyond it.
bool BeyondPage(const panel::DirectoryPanel& panel, int pageSize) {
  return panel.cursorIndex > panel.topIndex - 1 + pageSize;
}

// The panel's cursor and top, acted on as the list cursor of a page of pageSize entries.
template <typename Act>
void OnListCursor(panel::DirectoryPanel& panel, int pageSize, Act act) {
  // The cursor and top are copied out, changed together by act and written back. The span is one
  // less than the page, being the distance from its first entry to its last.
  toolkit::ListCursor at{panel.cursorIndex, panel.topIndex};
  act(at, toolkit::ListPaging{.count = Count(panel), .span = pageSize - 1, .step = pageSize});
  panel.cursorIndex = at.cursor;
  panel.topIndex = at.top;
}

void MoveBy(panel::DirectoryPanel& panel, keys::Code k, int pageSize) {
  OnListCursor(panel, pageSize, [k](toolkit::ListCursor& at, const toolkit::ListPaging& paging) {
    toolkit::MoveListCursor(at, k, paging);
  });
}

}  // namespace

void CursorUp(panel::DirectoryPanel& panel) {
  MoveBy(panel, keys::kUp, 1);  // the page does not matter going up
}

void CursorDown(panel::DirectoryPanel& panel, int pageSize) {
  MoveBy(panel, keys::kDown, pageSize);
}

void PageUp(panel::DirectoryPanel& panel, int pageSize) {
  MoveBy(panel, keys::kPgUp, pageSize);
}

void PageDown(panel::DirectoryPanel& panel, int pageSize) {
  MoveBy(panel, keys::kPgDn, pageSize);
}

void ListHome(panel::DirectoryPanel& panel) {
  MoveBy(panel, keys::kHome, 1);
}

void ListEnd(panel::DirectoryPanel& panel, int pageSize) {
  MoveBy(panel, keys::kEnd, pageSize);
}

// A column holds kPanelRows entries, so the same row one column to the left is that many places
// back, or entry 1 if there are fewer. The top follows when the cursor has passed above it.
void ColumnLeft(panel::DirectoryPanel& panel) {
  panel.cursorIndex = std::max(1, panel.cursorIndex - panel::kPanelRows);
  if (panel.topIndex > panel.cursorIndex)
    panel.topIndex = std::max(1, panel.topIndex - panel::kPanelRows);
}

void ColumnRight(panel::DirectoryPanel& panel, int pageSize) {
  panel.cursorIndex = std::min(Count(panel), panel.cursorIndex + panel::kPanelRows);
  // The top moves by a whole column, so the entries keep their rows on the screen.
  if (BeyondPage(panel, pageSize)) panel.topIndex += panel::kPanelRows;
  // If that carries the top past the end of the list, it is counted back from the cursor, which
  // becomes the last entry of the page: cursor 30 with a page of 20 gives 11.
  if (panel.topIndex > Count(panel)) panel.topIndex = std::max(1, panel.cursorIndex + 1 - pageSize);
}

void FitPage(panel::DirectoryPanel& panel, int pageSize) {
  OnListCursor(panel, pageSize, toolkit::ShowListCursor);
}

// Searches from the first entry, not from the cursor, and upper and lower case must agree. Without
// a match nothing moves.
bool JumpTo(panel::DirectoryPanel& panel, std::string_view prefix, int pageSize) {
  auto found = std::find_if(
      panel.lines.begin(), panel.lines.end(),
      [&](const panel::PanelLine& line) { return panel::DottedName(line).starts_with(prefix); });
  if (found == panel.lines.end()) return false;
  panel.cursorIndex = static_cast<int>(found - panel.lines.begin()) + 1;
  FitPage(panel, pageSize);
  return true;
}

std::string ParentDirectory(std::string_view path) {
  size_t slash = path.rfind('\\');
  std::string parent(path.substr(0, slash == std::string_view::npos ? 0 : slash));
  // A bare drive gets its backslash back: C:\A is cut to C: and becomes C:\, while C:\A\B gives
  // C:\A. A path without a backslash gives an empty one.
  if (parent.size() == 2) parent += '\\';
  return parent;
}

std::string ChildDirectory(std::string_view path, std::string_view name) {
  std::string child(path);
  if (path.size() > 3) child += '\\';
  return child + std::string(name);
}

bool IsArchiveName(std::string_view name) {
  return panel::ArchiveKindOf(name) != panel::ArchiveKind::kNone;
}

}  // namespace browser
