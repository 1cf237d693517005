/*
 * Shows one level of an archive in a directory panel, and enters an archive from the panel.
 * ListArchiveLevel reads the level into session.level behind a loading window, writes the comment
 * and totals there and copies the lines to the panel. EnterArchive runs it on a copy of the panel
 * and takes the copy over only when lines came back. LevelIndex and LevelName look a panel line up
 * in session.level, so the session must still hold the level the panel shows.
 */
#include "archives/archive_panel.h"

#include <algorithm>

#include "archive_readers/entries.h"
#include "platform/console/console.h"
#include "platform/dos/host_text.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace archives {
namespace {

// The loading window's progress: the name of a line going in, at column 23 of its row 2.
void ShowProgress(const std::string& name) {
  console::GotoXY(23, 2);
  console::Write(name.substr(0, 18));
  // Wipes the tail of a longer name shown before.
  console::ClrEol();
  console::Flush();
}

// What the listing writes on the console at the cursor, in the loading window: the
// archive's comment (a line feed starts a new line) and, for RAR 1.5 and later, the count
// of lines and the total.
void WriteListingText(const archive_readers::Listing& level) {
  for (char c : dos::DosText(level.comment)) {
    if (c == '\n') {
      console::WriteLn();
    } else if (c != '\r') {
      console::WriteGlyph(static_cast<uint8_t>(c));
    }
  }
  if (!level.totalsLine || !level.message.empty()) return;
  // front() needs at least one line; ListArchiveLevel calls this only when there is one.
  size_t count = level.lines.size() - (panel::IsParentLine(level.lines.front()) ? 1 : 0);
  // Held at 65,535, because 65,537 would wrap to 1 and choose the word for a single file.
  uint16_t shown = static_cast<uint16_t>(std::min<size_t>(count, UINT16_MAX));
  console::Write("Ukupno: " + std::to_string(count) + " " + text::FileCountWord(shown) + " u " +
                 text::GroupedNumberText(level.total) + " By (odkompresirano) ");
  console::Flush();
}

}  // namespace

void ListArchiveLevel(ArchiveSession& session, panel::DirectoryPanel& panel,
                      const std::string& archiveFile, panel::ArchiveKind kind,
                      const std::string& prefix) {
  toolkit::DrawFramedWindow(20, 11, 40, 3);
  toolkit::WriteRow(2, "   Ucitavam arhivu...");
  console::Flush();
  archive_readers::Listing& level = session.level;
  level = archive_readers::ListArchiveFile(archiveFile, kind, prefix, ShowProgress);
  if (!level.lines.empty()) WriteListingText(level);
  console::Window(1, 1, 80, 25);
  if (!level.message.empty()) toolkit::ShowMessage(level.message);
  if (!level.lines.empty() && !panel::IsParentLine(level.lines.front())) {
    // The six lists match index for index, so ".." goes to the front of each; otherwise LevelName
    // would pick the wrong name.
    level.lines.insert(level.lines.begin(),
                       archive_readers::EntryLine("..", archive_readers::kDirectoryAttr, 0, 0, ""));
    level.names.insert(level.names.begin(), "..");
    level.members.insert(level.members.begin(), "");
    level.comments.insert(level.comments.begin(), "");
    level.sizes.insert(level.sizes.begin(), 0);
    level.stamps.insert(level.stamps.begin(), 0);
  }
  panel.lines = level.lines;
  panel.listedBytes = level.total;
}

bool EnterArchive(ArchiveSession& session, panel::DirectoryPanel& panel) {
  if (panel.lines.empty()) return false;
  // cursorIndex counts from 1.
  const panel::PanelLine& line = panel.lines[panel.cursorIndex - 1];
  std::string name = panel::EntryName(line);
  panel::ArchiveKind kind = archive_readers::ArchiveKindOf(name);
  if (kind == panel::ArchiveKind::kNone || panel::IsDirectoryLine(line)) return false;
  panel::DirectoryPanel inside = panel;
  ListArchiveLevel(session, inside, text::WithBackslash(panel.panelDirectory) + name, kind, "");
  if (inside.lines.empty()) return false;
  panel = std::move(inside);
  // topIndex and cursorIndex still hold the place in the directory, as ListArchiveLevel leaves
  // them alone; they must be saved before the reset to 1 below.
  panel.savedTop = static_cast<uint8_t>(panel.topIndex);
  panel.savedCursor = static_cast<uint8_t>(panel.cursorIndex);
  panel.archiveName = name.substr(0, 15);
  panel.archiveKind = kind;
  panel.archivePath.clear();
  // Leaves out the ".." line, which ListArchiveLevel has made sure of.
  panel.listedCount = static_cast<int>(panel.lines.size()) - 1;
  panel.markedBytes = panel.markedCount = 0;
  panel.topIndex = panel.cursorIndex = 1;
  return true;
}

int LevelIndex(const ArchiveSession& session, const panel::PanelLine& line) {
  return archive_readers::LineIndex(session.level, line);
}

std::string LevelName(const ArchiveSession& session, const panel::PanelLine& line) {
  int i = LevelIndex(session, line);
  // A negative index means the line isn't in the level, so the name is taken from the line's own
  // text.
  return i < 0 ? panel::EntryName(line) : session.level.names[i];
}

}  // namespace archives
