// Commands that move in the list, open entries, walk directories and archive levels, and
// hand files to the extension table.
#include <algorithm>

#include "browser/commands.h"
#include "browser/moves.h"
#include "config/config.h"
#include "text/text.h"

namespace brw {
namespace {

// Joins directory and name with one backslash between them, so "C:\" and "C:\ARH" both give a
// usable path to the archive on disk.
std::string ArchiveFile(const pnl::DirectoryPanel& p) {
  return txt::WithBackslash(p.panelDirectory) + p.archiveName;
}

// Keeps a saved 1-based index inside a list that may have shrunk: saved 40 with 25 entries gives
// 25. An empty list gives 1, because the lower bound is applied last.
int ClampedIndex(int saved, int count) {
  return std::max(1, std::min(saved, count));
}

// The directory has to be read before the saved indices are restored, since they are clamped to
// the size of the new list.
void LeaveArchive(Browser& b) {
  pnl::DirectoryPanel& p = b.panel;
  ReadPanel(b);
  int count = static_cast<int>(p.lines.size());
  p.topIndex = ClampedIndex(p.savedTop, count);
  p.cursorIndex = ClampedIndex(p.savedCursor, count);
  Redraw(b);
}

// The name found here becomes part of archivePath, which listArchive later gets back, so a
// connected archiveEntryName takes precedence over the panel's own rule.
std::string LevelName(const Browser& b, const pnl::PanelLine& line) {
  const Connections& c = b.connections;
  return c.archiveEntryName ? c.archiveEntryName(line) : pnl::EntryName(line);
}

// Rebuilds the list for the current archivePath, which is handed over with a closing backslash
// ("DOCS" as "DOCS\") or empty at the archive's top level. Without listArchive the list stays
// empty.
void ReadArchiveLevel(Browser& b) {
  pnl::DirectoryPanel& p = b.panel;
  const Connections& c = b.connections;
  p.lines.clear();
  if (c.listArchive) {
    c.listArchive(p, ArchiveFile(p), p.archiveKind,
                  p.archivePath.empty() ? "" : p.archivePath + "\\");
  }
  p.topIndex = p.cursorIndex = 1;
  // The marks lived in the lines just cleared, so their totals start again from zero.
  p.markedBytes = p.markedCount = 0;
  // One line is left out of the count; the lower bound keeps an empty list at 0 instead of -1.
  p.listedCount = std::max(0, static_cast<int>(p.lines.size()) - 1);
  Redraw(b);
}

// Hands an archive member to the extension table: extracted into a directory of its own
// for the action, removed again afterwards.
void ActOnMember(Browser& b, const pnl::PanelLine& line, const std::string& keyOrExtension,
                 const std::string& name) {
  const Connections& c = b.connections;
  if (!c.extractMember) return;
  std::string dir = c.extractMember(line, b.panel.archiveKind, ArchiveFile(b.panel));
  // An empty directory name means nothing was extracted, so there is nothing to act on or release.
  if (dir.empty()) return;
  if (c.fileAction) c.fileAction(keyOrExtension, name, dir);
  if (c.releaseMember) c.releaseMember(dir);
}

void OpenInArchive(Browser& b, const pnl::PanelLine& line) {
  pnl::DirectoryPanel& p = b.panel;
  // Tested before the plain directory case, which would otherwise append the parent line's name to
  // the path. Going up cuts the last part: "A\B" becomes "A", then "A" becomes "", and one more
  // step leaves the archive.
  if (pnl::IsDirectoryLine(line) && pnl::IsParentLine(line)) {
    if (p.archivePath.empty()) return LeaveArchive(b);
    size_t slash = p.archivePath.rfind('\\');
    p.archivePath.resize(slash == std::string::npos ? 0 : slash);
    return ReadArchiveLevel(b);
  }
  if (pnl::IsDirectoryLine(line)) {
    if (!p.archivePath.empty()) p.archivePath += '\\';
    p.archivePath += LevelName(b, line);
    return ReadArchiveLevel(b);
  }
  ActOnMember(b, line, pnl::Extension(line), pnl::BaseName(line));
  Redraw(b);
}

}  // namespace

// Read from the configuration on each call, so a layout change counts from the next key on.
int ShownPageSize() {
  return pnl::PageSize(cfg::Config().MOD_ISPISA);
}

void CursorUpKey(Browser& b, key::Code) {
  CursorUp(b.panel);
}
void CursorDownKey(Browser& b, key::Code) {
  CursorDown(b.panel, ShownPageSize());
}
void PageUpKey(Browser& b, key::Code) {
  PageUp(b.panel, ShownPageSize());
}
void PageDownKey(Browser& b, key::Code) {
  PageDown(b.panel, ShownPageSize());
}
void ListHomeKey(Browser& b, key::Code) {
  ListHome(b.panel);
}
void ListEndKey(Browser& b, key::Code) {
  ListEnd(b.panel, ShownPageSize());
}
void ColumnLeftKey(Browser& b, key::Code) {
  ColumnLeft(b.panel);
}
void ColumnRightKey(Browser& b, key::Code) {
  ColumnRight(b.panel, ShownPageSize());
}

void GoToParent(Browser& b, key::Code) {
  b.panel.panelDirectory = ParentDirectory(b.panel.panelDirectory);
  ReadPanel(b);
  RedrawList(b);
}

void OpenEntry(Browser& b, key::Code) {
  pnl::DirectoryPanel& p = b.panel;
  // A copy, because reading a directory or archive level replaces p.lines while the entry is still
  // in use. The list must not be empty here: cursorIndex counts from 1.
  const pnl::PanelLine line = p.lines[p.cursorIndex - 1];
  if (p.archiveKind != 0) return OpenInArchive(b, line);
  std::string name = pnl::EntryName(line);
  if (pnl::IsDirectoryLine(line)) {
    // ChildDirectory would only append the two dots, so the parent is worked out from the path
    // instead.
    if (name == "..") return GoToParent(b, 0);
    p.panelDirectory = ChildDirectory(p.panelDirectory, name);
    ReadPanel(b);
    return RedrawList(b);
  }
  // Archives are caught before the extension table, which therefore does not get them from this
  // key.
  if (IsArchiveName(name)) return OpenArchive(b, 0);
  const Connections& c = b.connections;
  if (!c.fileAction) return;
  c.fileAction(pnl::Extension(line), pnl::BaseName(line), p.panelDirectory);
  Redraw(b);
}

void OpenArchive(Browser& b, key::Code) {
  if (b.connections.openArchiveEntry) b.connections.openArchiveEntry(b);
}

// Turns the key into a name such as "F3" or "AF3" and passes it with the entry's full dotted name,
// where OpenEntry passes extension and base name.
void FileActionKey(Browser& b, key::Code code) {
  const Connections& c = b.connections;
  if (!c.fileAction) return;
  int scan = key::ScanOf(code);
  // Relies on the Alt keys having higher scan codes than the plain ones and on each group being
  // consecutive: two codes above the first Alt key gives n = 3.
  bool alt = scan >= key::ScanOf(key::AltFKey(1));
  int n = scan - key::ScanOf(alt ? key::AltFKey(1) : key::FKey(1)) + 1;
  std::string keyName = (alt ? "AF" : "F") + std::to_string(n);
  pnl::DirectoryPanel& p = b.panel;
  // With an empty list the key still works, on the directory alone and with an empty name.
  if (p.lines.empty()) {
    c.fileAction(keyName, "", p.panelDirectory);
  } else if (p.archiveKind != 0) {
    const pnl::PanelLine line = p.lines[p.cursorIndex - 1];
    ActOnMember(b, line, keyName, pnl::DottedName(line));
  } else {
    c.fileAction(keyName, pnl::DottedName(p.lines[p.cursorIndex - 1]), p.panelDirectory);
  }
  Redraw(b);
}

}  // namespace brw
