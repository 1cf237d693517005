// The panel inside an archive: the level listed behind the loading window, with the
// listing kept beside the panel's lines so that a line's whole name and member path can
// be found again.
#pragma once

#include <string>

#include "archive_readers/archive.h"
#include "panel/panel.h"

namespace archives {

// The level the panel shows, as the program keeps it between commands.
struct ArchiveSession {
  archive_readers::Listing level;
};

// Lists one level of archiveFile into panel.lines and panel.listedBytes, behind the
// loading window; a reader's message is shown. A level that stopped early still starts
// with "..", so that it can be left.
void ListArchiveLevel(ArchiveSession& session, panel::DirectoryPanel& panel,
                      const std::string& archiveFile, panel::ArchiveKind kind,
                      const std::string& prefix);
// Opens the entry under the cursor as an archive (its top level): false, with the panel
// untouched, when the entry is no archive or nothing of it could be listed.
bool EnterArchive(ArchiveSession& session, panel::DirectoryPanel& panel);
// The index of a panel line in the level (its mark aside), or -1.
int LevelIndex(const ArchiveSession& session, const panel::PanelLine& line);
// The whole name of a line at its level (a long name does not fit columns 3-14).
std::string LevelName(const ArchiveSession& session, const panel::PanelLine& line);

}  // namespace archives
