// Cursor, page and directory movement of the browser.
#include <algorithm>

#include "browser/moves.h"

namespace browser {
namespace {

int Count(const panel::DirectoryPanel& panel) {
  return static_cast<int>(panel.lines.size());
}

bool BeyondPage(const panel::DirectoryPanel& panel, int pageSize) {
  return panel.cursorIndex > panel.topIndex - 1 + pageSize;
}

}  // namespace

void CursorUp(panel::DirectoryPanel& panel) {
  if (panel.cursorIndex < 2) return;
  --panel.cursorIndex;
  if (panel.cursorIndex < panel.topIndex) --panel.topIndex;
}

void CursorDown(panel::DirectoryPanel& panel, int pageSize) {
  if (panel.cursorIndex >= Count(panel)) return;
  ++panel.cursorIndex;
  if (BeyondPage(panel, pageSize)) ++panel.topIndex;
}

void PageUp(panel::DirectoryPanel& panel, int pageSize) {
  if (panel.cursorIndex < 2) return;
  panel.cursorIndex = std::max(1, panel.cursorIndex - pageSize);
  panel.topIndex = std::min(panel.topIndex, panel.cursorIndex);
}

void PageDown(panel::DirectoryPanel& panel, int pageSize) {
  if (panel.cursorIndex >= Count(panel)) return;
  panel.cursorIndex = std::min(Count(panel), panel.cursorIndex + pageSize);
  FitPage(panel, pageSize);
}

void ListHome(panel::DirectoryPanel& panel) {
  if (panel.cursorIndex < 2) return;
  panel.cursorIndex = panel.topIndex = 1;
}

void ListEnd(panel::DirectoryPanel& panel, int pageSize) {
  if (panel.cursorIndex >= Count(panel)) return;
  panel.cursorIndex = Count(panel);
  panel.topIndex = std::max(1, Count(panel) + 1 - pageSize);
}

void ColumnLeft(panel::DirectoryPanel& panel) {
  panel.cursorIndex = std::max(1, panel.cursorIndex - panel::kPanelRows);
  if (panel.topIndex > panel.cursorIndex)
    panel.topIndex = std::max(1, panel.topIndex - panel::kPanelRows);
}

void ColumnRight(panel::DirectoryPanel& panel, int pageSize) {
  panel.cursorIndex = std::min(Count(panel), panel.cursorIndex + panel::kPanelRows);
  if (BeyondPage(panel, pageSize)) panel.topIndex += panel::kPanelRows;
  if (panel.topIndex > Count(panel)) panel.topIndex = std::max(1, panel.cursorIndex + 1 - pageSize);
}

void FitPage(panel::DirectoryPanel& panel, int pageSize) {
  if (BeyondPage(panel, pageSize)) panel.topIndex = panel.cursorIndex + 1 - pageSize;
  panel.topIndex = std::max(1, panel.topIndex);
}

bool JumpTo(panel::DirectoryPanel& panel, std::string_view prefix, int pageSize) {
  auto found = std::find_if(
      panel.lines.begin(), panel.lines.end(),
      [&](const panel::PanelLine& line) { return panel::DottedName(line).starts_with(prefix); });
  if (found == panel.lines.end()) return false;
  panel.cursorIndex = static_cast<int>(found - panel.lines.begin()) + 1;
  if (BeyondPage(panel, pageSize)) panel.topIndex = panel.cursorIndex - pageSize + 1;
  if (panel.cursorIndex < panel.topIndex) panel.topIndex = panel.cursorIndex;
  return true;
}

std::string ParentDirectory(std::string_view path) {
  size_t slash = path.rfind('\\');
  std::string parent(path.substr(0, slash == std::string_view::npos ? 0 : slash));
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
