// One member of an archive taken out for a file action: into a fresh directory of its own
// below TMP_PATH, so that no older file is taken for it and nothing else is overwritten.
// Only a file of its own comes out, under the member's real name: a member that the
// archiver makes a link, a device or a FIFO is refused, and the directory goes whole
// (swap::RemoveChildDirectory) whatever the archiver left in it.
#pragma once

#include <string>

#include "archives/archive_panel.h"

namespace archives {

struct ExtractedMember {
  std::string directory;  // "" when nothing came out
  std::string file;       // DOS path of the member's file there
};

// Extracts the member of a line of the level shown; nothing (after a message) when it
// failed, the member's path is refused or it is no plain file.
ExtractedMember ExtractArchiveMember(const ArchiveSession& session, const panel::PanelLine& line,
                                     panel::ArchiveKind kind, const std::string& archiveFile);
// A directory of its own below TMP_PATH, of a name not taken before; "" when none can be
// made.
std::string FreshDirectory();

}  // namespace archives
