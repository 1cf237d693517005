// The volumes of a multi-volume ARJ or RAR archive: what each further volume is called,
// and whether a volume says that another one follows it.
//
// Names. ARJ: NAME.ARJ, NAME.A01 ... NAME.A99. RAR in the old form: NAME.RAR, NAME.R00
// ... NAME.R99, then NAME.S00 ... and on up to NAME.Z99. RAR in the newer form, recognised
// by the name itself: NAME.part1.rar, NAME.part2.rar ... (NAME.part01.rar keeps its two
// digits), in the letter case of the first name.
//
// Next volume, from the headers alone: ARJ, the main header's volume flag; RAR 1.5 to 4,
// the main header's volume flag and then the end block's next-volume flag (archivers
// before 2.9 write no end block: a member split after this volume tells instead); RAR 5,
// the main header's volume flag and the end header's not-last-volume flag; RAR 1.4, the
// main header's volume flag and a member split after this volume.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "archive_readers/archive.h"

namespace archive_readers {

// The file name ("NAME.EXT", no directory) of volume n (1 the second, 2 the third, ...)
// of the set whose first volume is firstName; nullopt past the last name the form has, or
// for a name that is not the first of an ARJ or RAR set.
std::optional<std::string> VolumeName(std::string_view firstName, int n);

// Whether this volume says a further one follows (ARJ or RAR; other kinds false).
bool HasNextVolume(ArchiveBytes& bytes, ArchiveKind kind);
bool HasNextVolumeFile(std::string_view path, ArchiveKind kind);  // a DOS path

}  // namespace archive_readers
