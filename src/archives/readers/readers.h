// The readers of each kind, which ListArchive chooses among.
#pragma once

#include "archives/readers/archive.h"

namespace arc {

Listing ListZip(ArchiveBytes& bytes, std::string_view prefix);
Listing ListArj(ArchiveBytes& bytes, std::string_view prefix);
Listing ListArc(ArchiveBytes& bytes);
Listing ListRar(ArchiveBytes& bytes, std::string_view prefix);
Listing ListRar5(ArchiveBytes& bytes, std::string_view prefix);
bool ArjIsMultiVolume(ArchiveBytes& bytes);
bool RarIsMultiVolume(ArchiveBytes& bytes);

}  // namespace arc
