// One member of an archive taken out for a file action: into a fresh directory of its own
// below TMP_PATH, so that no older file is taken for it and nothing else is overwritten.
#pragma once

#include <string>

#include "archives/archive_panel.h"

namespace archives {

// Extracts the member of a line of the level shown and gives the DOS path of the directory
// that holds it under the line's NAME.EXT; "" (after a message) when it failed or the
// member's path is refused.
std::string ExtractArchiveMember(const ArchiveSession& session, const panel::PanelLine& line,
                                 panel::ArchiveKind kind, const std::string& archiveFile);
// A directory of its own below TMP_PATH, of a name not taken before; "" when none can be
// made.
std::string FreshDirectory();
// Removes such a directory with what it holds.
void RemoveExtracted(const std::string& directory);

}  // namespace archives
