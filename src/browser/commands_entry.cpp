// Commands that move in the list, open entries, walk directories and archive levels, and
// hand files to the extension table.
#include <algorithm>

#include "browser/commands.h"
#include "browser/moves.h"
#include "config/config.h"
#include "text/text.h"

namespace browser {
namespace {

std::string ArchiveFile(const panel::DirectoryPanel& p) {
  return text::WithBackslash(p.panelDirectory) + p.archiveName;
}

// Keeps a saved place inside a list that may have become shorter: 7 with 4 lines gives 4, and with
// no lines it gives 1.
int ClampedIndex(int saved, int count) {
  return std::max(1, std::min(saved, count));
}

// The read comes first because the saved places are limited by the new number of lines; the redraw
// comes last so that it shows the restored cursor.
void LeaveArchive(Browser& b) {
  panel::DirectoryPanel& p = b.panel;
  ReadPanel(b);
  int count = static_cast<int>(p.lines.size());
  p.topIndex = ClampedIndex(p.savedTop, count);
  p.cursorIndex = ClampedIndex(p.savedCursor, count);
  Redraw(b);
}

// Uses the connected name function when there is one and otherwise the name in the line itself.
std::string LevelName(const Browser& b, const panel::PanelLine& line) {
  const Connections& c = b.connections;
  return c.archiveEntryName ? c.archiveEntryName(line) : panel::EntryName(line);
}

// Lists the level named by archivePath. The path is handed over with a closing backslash, DOCS as
// DOCS\, while the top level stays empty. Cursor, top and marks start afresh because they belonged
// to the previous lines. Without a connected lister the level is shown empty.
void ReadArchiveLevel(Browser& b) {
  panel::DirectoryPanel& p = b.panel;
  const Connections& c = b.connections;
  p.lines.clear();
  if (c.listArchive) {
    c.listArchive(p, ArchiveFile(p), p.archiveKind,
                  p.archivePath.empty() ? "" : p.archivePath + "\\");
  }
  p.topIndex = p.cursorIndex = 1;
  p.markedBytes = p.markedCount = 0;
  // One less than the number of lines, and 0 instead of -1 when there are none.
  p.listedCount = std::max(0, static_cast<int>(p.lines.size()) - 1);
  Redraw(b);
}

// Hands an archive member to the extension table: extracted into a directory of its own
// for the action, removed again afterwards. The action gets the DOS name of the member's
// file, which stands for its real name (longmembername.text, not the line's LONGMEMB.RNA);
// a key name, or else that name's extension, chooses the command.
void ActOnMember(Browser& b, const panel::PanelLine& line, const std::string& keyName) {
  const Connections& c = b.connections;
  if (!c.extractMember) return;
  std::string file = c.extractMember(line, b.panel.archiveKind, ArchiveFile(b.panel));
  if (file.empty()) return;
  // Splits at the last backslash: C:\TMP\NOTE.TXT gives the directory C:\TMP and the name
  // NOTE.TXT.
  size_t slash = file.rfind('\\');
  std::string dir = file.substr(0, slash), name = file.substr(slash + 1);
  if (c.fileAction && !keyName.empty()) {
    c.fileAction(keyName, name, dir);
  } else if (c.fileAction) {
    // Without a key name the file's extension is passed: NOTE.TXT gives TXT and NOTE. A name
    // without a dot gives an empty extension and the whole name.
    size_t dot = name.find('.');
    c.fileAction(dot == std::string::npos ? "" : name.substr(dot + 1), name.substr(0, dot), dir);
  }
  // Released after the action, which still needs the extracted file, and also when no action is
  // connected.
  if (c.releaseMember) c.releaseMember(dir);
}

void OpenInArchive(Browser& b, const panel::PanelLine& line) {
  panel::DirectoryPanel& p = b.panel;
  if (panel::IsDirectoryLine(line) && panel::IsParentLine(line)) {
    // An empty path is the archive's top level, so going up from there returns to the directory.
    if (p.archivePath.empty()) return LeaveArchive(b);
    // Cuts the last level off: A\B becomes A, and A becomes the empty path of the top level.
    size_t slash = p.archivePath.rfind('\\');
    p.archivePath.resize(slash == std::string::npos ? 0 : slash);
    return ReadArchiveLevel(b);
  }
  if (panel::IsDirectoryLine(line)) {
    // The backslash goes between levels, not in front of the first: A at the top level, then A\B.
    if (!p.archivePath.empty()) p.archivePath += '\\';
    p.archivePath += LevelName(b, line);
    return ReadArchiveLevel(b);
  }
  ActOnMember(b, line, "");
  Redraw(b);
}

}  // namespace

// Compares whole names exactly and takes the first match. Without one it returns false and leaves
// the cursor where it was.
bool CursorToEntry(Browser& b, std::string_view name) {
  const std::vector<panel::PanelLine>& lines = b.panel.lines;
  const bool inArchive = b.panel.archiveKind != panel::ArchiveKind::kNone;
  for (size_t i = 0; i < lines.size(); ++i) {
    if ((inArchive ? LevelName(b, lines[i]) : panel::EntryName(lines[i])) != name) continue;
    b.panel.cursorIndex = static_cast<int>(i) + 1;
    FitPage(b.panel, ShownPageSize());
    return true;
  }
  return false;
}

int ShownPageSize() {
  return panel::PageSize(config::Config().MOD_ISPISA);
}

void CursorUpKey(Browser& b, keys::Code) {
  CursorUp(b.panel);
}
void CursorDownKey(Browser& b, keys::Code) {
  CursorDown(b.panel, ShownPageSize());
}
void PageUpKey(Browser& b, keys::Code) {
  PageUp(b.panel, ShownPageSize());
}
void PageDownKey(Browser& b, keys::Code) {
  PageDown(b.panel, ShownPageSize());
}
void ListHomeKey(Browser& b, keys::Code) {
  ListHome(b.panel);
}
void ListEndKey(Browser& b, keys::Code) {
  ListEnd(b.panel, ShownPageSize());
}
void ColumnLeftKey(Browser& b, keys::Code) {
  ColumnLeft(b.panel);
}
void ColumnRightKey(Browser& b, keys::Code) {
  ColumnRight(b.panel, ShownPageSize());
}

// Draws for itself, because its row in the key table asks for nothing afterwards and OpenEntry
// calls it too.
void GoToParent(Browser& b, keys::Code) {
  b.panel.panelDirectory = ParentDirectory(b.panel.panelDirectory);
  ReadPanel(b);
  RedrawList(b);
}

void OpenEntry(Browser& b, keys::Code) {
  panel::DirectoryPanel& p = b.panel;
  // A copy, because opening a level clears the lines while this one may still be in use. The list
  // must not be empty.
  const panel::PanelLine line = p.lines[p.cursorIndex - 1];
  if (p.archiveKind != panel::ArchiveKind::kNone) return OpenInArchive(b, line);
  std::string name = panel::EntryName(line);
  if (panel::IsDirectoryLine(line)) {
    if (name == "..") return GoToParent(b, 0);
    p.panelDirectory = ChildDirectory(p.panelDirectory, name);
    ReadPanel(b);
    return RedrawList(b);
  }
  // Asked before the extension table, so an archive is opened as a list and not handed to
  // fileAction.
  if (IsArchiveName(name)) return OpenArchive(b, 0);
  const Connections& c = b.connections;
  if (!c.fileAction) return;
  c.fileAction(panel::Extension(line), panel::BaseName(line), p.panelDirectory);
  Redraw(b);
}

void OpenArchive(Browser& b, keys::Code) {
  if (b.connections.openArchiveEntry) b.connections.openArchiveEntry(b);
}

// Builds the key name that fileAction looks up: F3 gives "F3", Alt+F3 gives "AF3". The number is
// the distance from the first key of its group plus 1.
void FileActionKey(Browser& b, keys::Code code) {
  const Connections& c = b.connections;
  if (!c.fileAction) return;
  int scan = keys::ScanOf(code);
  // The scan codes of the Alt function keys lie above those of the plain ones, so one comparison
  // tells the groups apart.
  bool alt = scan >= keys::ScanOf(keys::AltFKey(1));
  int n = scan - keys::ScanOf(alt ? keys::AltFKey(1) : keys::FKey(1)) + 1;
  std::string keyName = (alt ? "AF" : "F") + std::to_string(n);
  panel::DirectoryPanel& p = b.panel;
  // Tested first, since the other two branches read the line under the cursor.
  if (p.lines.empty()) {
    c.fileAction(keyName, "", p.panelDirectory);
  } else if (p.archiveKind != panel::ArchiveKind::kNone) {
    // ".." and the levels below are no members: there is nothing to take out.
    const panel::PanelLine line = p.lines[p.cursorIndex - 1];
    if (panel::IsDirectoryLine(line)) return;
    ActOnMember(b, line, keyName);
  } else {
    c.fileAction(keyName, panel::DottedName(p.lines[p.cursorIndex - 1]), p.panelDirectory);
  }
  Redraw(b);
}

}  // namespace browser
