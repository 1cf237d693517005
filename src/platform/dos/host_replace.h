// The host side of replacing a file in one step.
#pragma once

#include <string>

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

}  // namespace dos
