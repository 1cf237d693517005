// What the browser's keys do to the panel's state: cursor and page movement, the jump
// search, marking with mark numbers, and the parent and child directory rules. Nothing
// here draws; the key table redraws afterwards.
#pragma once

#include <string>
#include <string_view>

#include "panel/panel.h"

namespace browser {

// pageSize is PageSize of the layout shown.
void CursorUp(panel::DirectoryPanel& panel);
void CursorDown(panel::DirectoryPanel& panel, int pageSize);
void PageUp(panel::DirectoryPanel& panel, int pageSize);
void PageDown(panel::DirectoryPanel& panel, int pageSize);
void ListHome(panel::DirectoryPanel& panel);
void ListEnd(panel::DirectoryPanel& panel, int pageSize);
// One column of cells (19 entries) back or on.
void ColumnLeft(panel::DirectoryPanel& panel);
void ColumnRight(panel::DirectoryPanel& panel, int pageSize);
// Keeps the cursor on the page after the page size changed.
void FitPage(panel::DirectoryPanel& panel, int pageSize);

// Moves the cursor to the first entry whose NAME.EXT (NAME. without extension) begins
// with prefix; false, and nothing moves, when none does.
bool JumpTo(panel::DirectoryPanel& panel, std::string_view prefix, int pageSize);

// Ins: marks or unmarks the entry under the cursor, renumbering the other marks so that
// they stay 1..markedCount in marking order, and moves the cursor down.
void ToggleMark(panel::DirectoryPanel& panel, int pageSize);
// Gray +: marks every unmarked entry except "..", in list order.
void MarkAll(panel::DirectoryPanel& panel);
// Gray -: unmarks every marked entry except "..".
void UnmarkAll(panel::DirectoryPanel& panel);

// The parent of a directory path ("C:\DOS" gives "C:\"); a root stays as it is.
std::string ParentDirectory(std::string_view path);
// A subdirectory of a directory path ("C:\" and "DOS" give "C:\DOS").
std::string ChildDirectory(std::string_view path, std::string_view name);

// Whether Enter hands a file to the archive reader (panel::ArchiveKindOf).
bool IsArchiveName(std::string_view name);

}  // namespace browser
