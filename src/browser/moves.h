// What the browser's keys do to the panel's state: cursor and page movement, the jump
// search, marking with mark numbers, and the parent and child directory rules. Nothing
// here draws; the key table redraws afterwards.
#pragma once

#include <string>
#include <string_view>

#include "panel/panel.h"

namespace brw {

// pageSize is PageSize of the layout shown.
void CursorUp(pnl::DirectoryPanel& panel);
void CursorDown(pnl::DirectoryPanel& panel, int pageSize);
void PageUp(pnl::DirectoryPanel& panel, int pageSize);
void PageDown(pnl::DirectoryPanel& panel, int pageSize);
void ListHome(pnl::DirectoryPanel& panel);
void ListEnd(pnl::DirectoryPanel& panel, int pageSize);
// One column of cells (19 entries) back or on.
void ColumnLeft(pnl::DirectoryPanel& panel);
void ColumnRight(pnl::DirectoryPanel& panel, int pageSize);
// Keeps the cursor on the page after the page size changed.
void FitPage(pnl::DirectoryPanel& panel, int pageSize);

// Moves the cursor to the first entry whose NAME.EXT (NAME. without extension) begins
// with prefix; false, and nothing moves, when none does.
bool JumpTo(pnl::DirectoryPanel& panel, std::string_view prefix, int pageSize);

// Ins: marks or unmarks the entry under the cursor, renumbering the other marks so that
// they stay 1..markedCount in marking order, and moves the cursor down.
void ToggleMark(pnl::DirectoryPanel& panel, int pageSize);
// Gray +: marks every unmarked entry except "..", in list order.
void MarkAll(pnl::DirectoryPanel& panel);
// Gray -: unmarks every marked entry except "..".
void UnmarkAll(pnl::DirectoryPanel& panel);

// The parent of a directory path ("C:\DOS" gives "C:\"); a root stays as it is.
std::string ParentDirectory(std::string_view path);
// A subdirectory of a directory path ("C:\" and "DOS" give "C:\DOS").
std::string ChildDirectory(std::string_view path, std::string_view name);

// Whether Enter hands a file to the archive reader (pnl::ArchiveKindOf).
bool IsArchiveName(std::string_view name);

}  // namespace brw
