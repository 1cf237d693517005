// The host side of replacing a file in one step.
#pragma once

#include <string>
#include <string_view>

namespace dos {

// Renames source over target. A target that is a symbolic link is replaced where it
// points; an existing target's mode, extended attributes (user.DOSATTRIB among them) and,
// where the host allows, owner and group pass to the new file first. When source and the
// file the link names are on different file systems, source is copied beside that file
// and renamed from there. The directory is flushed to the disk. Gives a DOS error code;
// source is left for the caller to remove when it fails.
int ReplaceHostFile(const std::string& source, const std::string& target);

// A name for a replacement: 8 hex digits and ".$$$", different between programs and
// between calls.
std::string UniqueName();
// A replacement file a live program is writing holds an exclusive flock on it, so that a
// file of the same name pattern that nobody holds is one a killed program left. Takes it
// on the file the caller made and holds open as fd, which must still have its name (a
// cleaner may have removed it since): a descriptor of its own that holds it (the lock
// outlives fd's close), or -1 when the file lost its name.
int GuardHostFile(int fd);
// Removes the files of the host directory whose names match and that no program holds.
void RemoveUnguardedHostFiles(const std::string& hostDir, bool (*matches)(std::string_view name));

}  // namespace dos
