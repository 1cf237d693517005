// The archivers of the configuration, and how each one is told to take one member out of
// an archive into the directory it runs in: an argument vector, never a command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panel/panel.h"
#include "platform/swap/swap.h"

namespace archives {

struct ArchiverRun {
  std::string program;  // the configured file name, "" when none is set
  std::string setting;  // the setting that names it (UNZIP_PATH)
  std::vector<swap::ChildArgument> args;
  // False when the archiver would take the member's name for a pattern (* and ?) that
  // can match other members.
  bool takesName = true;
};

// The run of the configured archiver of a kind (ZIP, ARJ, ARC, RAR) that extracts the
// member, at its full path as stored, from the archive (a DOS path), without its
// directories. The program's own name tells nomarch from arc and unrar-free from RAR's
// own unrar.
ArchiverRun ArchiverFor(panel::ArchiveKind kind, const std::string& member,
                        const std::string& archiveFile);

}  // namespace archives
