#include "archives/archive_panel.h"

#include <algorithm>

#include "archives/readers/entries.h"
#include "platform/console/console.h"
#include "screen/toolkit/toolkit.h"
#include "text/text.h"

namespace arc {
namespace {

// The loading window's progress: the name of a line going in, at column 23 of its row 2.
void ShowProgress(const std::string& name) {
  con::GotoXY(23, 2);
  con::Write(name.substr(0, 18));
  con::ClrEol();
  con::Flush();
}

// What the listing writes on the console at the cursor, in the loading window: the
// archive's comment (a line feed starts a new line) and, for RAR 1.5 and later, the count
// of lines and the total.
void WriteListingText(const Listing& level) {
  for (char c : level.comment) {
    if (c == '\n') {
      con::WriteLn();
    } else if (c != '\r') {
      con::WriteGlyph(static_cast<uint8_t>(c));
    }
  }
  if (!level.totalsLine || !level.message.empty()) return;
  size_t count = level.lines.size() - (pnl::IsParentLine(level.lines.front()) ? 1 : 0);
  uint16_t shown = static_cast<uint16_t>(std::min<size_t>(count, UINT16_MAX));
  con::Write("Ukupno: " + std::to_string(count) + " " + txt::FileCountWord(shown) + " u " +
             txt::GroupedNumberText(level.total) + " By (odkompresirano) ");
  con::Flush();
}

}  // namespace

void ListArchiveLevel(ArchiveSession& session, pnl::DirectoryPanel& panel,
                      const std::string& archiveFile, uint8_t kind, const std::string& prefix) {
  tk::DrawFramedWindow(20, 11, 40, 3);
  tk::WriteRow(2, "   Ucitavam arhivu...");
  con::Flush();
  Listing& level = session.level;
  level = ListArchiveFile(archiveFile, kind, prefix, ShowProgress);
  if (!level.lines.empty()) WriteListingText(level);
  con::Window(1, 1, 80, 25);
  if (!level.message.empty()) tk::ShowMessage(level.message);
  if (!level.lines.empty() && !pnl::IsParentLine(level.lines.front())) {
    level.lines.insert(level.lines.begin(), EntryLine("..", kDirectoryAttr, 0, 0, ""));
    level.names.insert(level.names.begin(), "..");
    level.members.insert(level.members.begin(), "");
  }
  panel.lines = level.lines;
  panel.listedBytes = level.total;
}

bool EnterArchive(ArchiveSession& session, pnl::DirectoryPanel& panel) {
  if (panel.lines.empty()) return false;
  const pnl::PanelLine& line = panel.lines[panel.cursorIndex - 1];
  std::string name = pnl::EntryName(line);
  uint8_t kind = ArchiveKindOf(name);
  if (kind == kNone || pnl::IsDirectoryLine(line)) return false;
  pnl::DirectoryPanel inside = panel;
  ListArchiveLevel(session, inside, txt::WithBackslash(panel.panelDirectory) + name, kind, "");
  if (inside.lines.empty()) return false;
  panel = std::move(inside);
  panel.savedTop = static_cast<uint8_t>(panel.topIndex);
  panel.savedCursor = static_cast<uint8_t>(panel.cursorIndex);
  panel.archiveName = name.substr(0, 15);
  panel.archiveKind = kind;
  panel.archivePath.clear();
  panel.listedCount = static_cast<int>(panel.lines.size()) - 1;
  panel.markedBytes = panel.markedCount = 0;
  panel.topIndex = panel.cursorIndex = 1;
  return true;
}

int LevelIndex(const ArchiveSession& session, const pnl::PanelLine& line) {
  // The mark changes column 1 and the columns from 80; the rest is the reader's.
  std::string key = pnl::Columns(line, 2, 79);
  const auto& lines = session.level.lines;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (pnl::Columns(lines[i], 2, 79) == key) return static_cast<int>(i);
  }
  return -1;
}

std::string LevelName(const ArchiveSession& session, const pnl::PanelLine& line) {
  int i = LevelIndex(session, line);
  return i < 0 ? pnl::EntryName(line) : session.level.names[i];
}

}  // namespace arc
