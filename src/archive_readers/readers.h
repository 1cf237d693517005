// The readers of each kind, which ListArchive chooses among.
#pragma once

#include "archive_readers/archive.h"

namespace archive_readers {

class EntryList;

// Each reader fills the list it is given (made for the level's prefix) and ends it.
Listing ListZip(ArchiveBytes& bytes, EntryList& list);
Listing ListArj(ArchiveBytes& bytes, EntryList& list);
Listing ListArc(ArchiveBytes& bytes, EntryList& list);
Listing ListRar(ArchiveBytes& bytes, EntryList& list);
Listing ListRar5(ArchiveBytes& bytes, EntryList& list);
bool ArjIsMultiVolume(ArchiveBytes& bytes);
bool RarIsMultiVolume(ArchiveBytes& bytes);

}  // namespace archive_readers
