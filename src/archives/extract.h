// One member of an archive taken out for a file action: into a fresh directory of its own
// below TMP_PATH, so that no older file is taken for it and nothing else is overwritten.
// Only a file of its own comes out, under the member's real name: a member that the
// archiver makes a link, a device or a FIFO is refused, and the directory goes whole
// (swap::RemoveChildDirectory) whatever the archiver left in it.
#pragma once

#include <string>

#include "archives/archive_panel.h"
#include "platform/dos/dos.h"

namespace archives {

struct ExtractedMember {
  std::string directory;  // "" when nothing came out
  std::string file;       // DOS path of the member's file there
};

// Extracts the member of a line of the level shown; nothing (after a message) when it
// failed, the member's path is refused or it is no plain file.
ExtractedMember ExtractArchiveMember(const ArchiveSession& session, const panel::PanelLine& line,
                                     panel::ArchiveKind kind, const std::string& archiveFile);
// A directory of its own below TMP_PATH, of a name not taken before; "" and the fault of
// the last try when none can be made.
std::string FreshDirectory(dos::Fault& fault);

// F10 in an archive: the marked members of the level, or the member under the cursor when
// none is marked, each taken out as above and put into target under its real name, a
// file of that name replaced after "D"; on a drive the host cannot reach (an image) the
// file is written through the drive under its DOS name. With withDescriptions, the level's
// descriptions (the members' comments) go into the target's DESCRIPT.ION in one rewrite,
// unless DESCRIPT.ION is among the members, which then goes last as a plain file.
// Directory lines are no members and are passed over.
void ExtractMembers(const ArchiveSession& session, const panel::DirectoryPanel& panel,
                    const std::string& target, bool withDescriptions);

}  // namespace archives
