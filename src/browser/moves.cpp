// Cursor, page and directory movement of the browser.
#include <algorithm>

#include "browser/moves.h"

namespace brw {
namespace {

int Count(const pnl::DirectoryPanel& panel) {
  return static_cast<int>(panel.lines.size());
}

// Indices count from 1, so the last one shown is topIndex - 1 + pageSize: with top 5 and a page of
// 19 that is 23, and 24 lies beyond.
bool BeyondPage(const pnl::DirectoryPanel& panel, int pageSize) {
  return panel.cursorIndex > panel.topIndex - 1 + pageSize;
}

}  // namespace

// The test for less than 2 covers both the first entry and an empty list.
void CursorUp(pnl::DirectoryPanel& panel) {
  if (panel.cursorIndex < 2) return;
  --panel.cursorIndex;
  if (panel.cursorIndex < panel.topIndex) --panel.topIndex;
}

void CursorDown(pnl::DirectoryPanel& panel, int pageSize) {
  if (panel.cursorIndex >= Count(panel)) return;
  ++panel.cursorIndex;
  if (BeyondPage(panel, pageSize)) ++panel.topIndex;
}

// The page moves only if the cursor left it: top 20, cursor 30 and a page of 19 give cursor 11 and
// top 11.
void PageUp(pnl::DirectoryPanel& panel, int pageSize) {
  if (panel.cursorIndex < 2) return;
  panel.cursorIndex = std::max(1, panel.cursorIndex - pageSize);
  panel.topIndex = std::min(panel.topIndex, panel.cursorIndex);
}

void PageDown(pnl::DirectoryPanel& panel, int pageSize) {
  if (panel.cursorIndex >= Count(panel)) return;
  panel.cursorIndex = std::min(Count(panel), panel.cursorIndex + pageSize);
  FitPage(panel, pageSize);
}

void ListHome(pnl::DirectoryPanel& panel) {
  if (panel.cursorIndex < 2) return;
  panel.cursorIndex = panel.topIndex = 1;
}

// Puts the last entry at the bottom of a full page: 50 entries with a page of 19 give top 32. A
// list shorter than the page starts at 1.
void ListEnd(pnl::DirectoryPanel& panel, int pageSize) {
  if (panel.cursorIndex >= Count(panel)) return;
  panel.cursorIndex = Count(panel);
  panel.topIndex = std::max(1, Count(panel) + 1 - pageSize);
}

// The page moves by a whole column, not just as far as the cursor needs, so entries shift sideways
// and keep their rows unless the start of the list is reached.
void ColumnLeft(pnl::DirectoryPanel& panel) {
  panel.cursorIndex = std::max(1, panel.cursorIndex - pnl::kPanelRows);
  if (panel.topIndex > panel.cursorIndex)
    panel.topIndex = std::max(1, panel.topIndex - pnl::kPanelRows);
}

// Mirrors ColumnLeft, except that a short last column stops the cursor at the last entry.
void ColumnRight(pnl::DirectoryPanel& panel, int pageSize) {
  panel.cursorIndex = std::min(Count(panel), panel.cursorIndex + pnl::kPanelRows);
  if (BeyondPage(panel, pageSize)) panel.topIndex += pnl::kPanelRows;
  if (panel.topIndex > Count(panel)) panel.topIndex = std::max(1, panel.cursorIndex + 1 - pageSize);
}

void FitPage(pnl::DirectoryPanel& panel, int pageSize) {
  // Scrolls just far enough to make the cursor the last entry shown: cursor 30 and a page of 19
  // give top 12.
  if (BeyondPage(panel, pageSize)) panel.topIndex = panel.cursorIndex + 1 - pageSize;
  panel.topIndex = std::max(1, panel.topIndex);
}

// Compares case exactly, so callers pass upper case for upper-case names. An empty prefix matches
// the first entry. The page is scrolled only when the entry found lies outside it.
bool JumpTo(pnl::DirectoryPanel& panel, std::string_view prefix, int pageSize) {
  auto found = std::find_if(
      panel.lines.begin(), panel.lines.end(),
      [&](const pnl::PanelLine& line) { return pnl::DottedName(line).starts_with(prefix); });
  if (found == panel.lines.end()) return false;
  panel.cursorIndex = static_cast<int>(found - panel.lines.begin()) + 1;
  if (BeyondPage(panel, pageSize)) panel.topIndex = panel.cursorIndex - pageSize + 1;
  if (panel.cursorIndex < panel.topIndex) panel.topIndex = panel.cursorIndex;
  return true;
}

std::string ParentDirectory(std::string_view path) {
  size_t slash = path.rfind('\\');
  std::string parent(path.substr(0, slash == std::string_view::npos ? 0 : slash));
  // A bare drive such as "C:" needs its backslash to mean the root. For "C:\" the cut and this
  // line cancel out, which is why a root stays as it is. A path without a backslash gives an empty
  // string.
  if (parent.size() == 2) parent += '\\';
  return parent;
}

std::string ChildDirectory(std::string_view path, std::string_view name) {
  std::string child(path);
  // A root of three characters already ends in a backslash; a longer path such as "C:\DOS" needs
  // one before the name.
  if (path.size() > 3) child += '\\';
  return child + std::string(name);
}

bool IsArchiveName(std::string_view name) {
  return pnl::ArchiveKindOf(name) != 0;
}

}  // namespace brw
