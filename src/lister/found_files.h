// rarad --find: the files of the catalogued disks that match a pattern (file_index::Find),
// one a line for other programs. Each match's fields: disk (its name), index, path (on the
// medium, "\" between real names, a member after its archive's path), size, date
// (YYYY-MM-DD HH:MM) and description; as plain lines of fields parted by tabs, without a
// header (record_tables.h PlainRows), unless a format is given (a header line first then).
#pragma once

#include <optional>
#include <string>

#include "file_index/file_index.h"
#include "lister/record_tables.h"

namespace lister {

// The matches as records; wayBack adds how a screen finds each on its disk: dos_path (of
// the entry, or of the archive holding a member), member (its path in the archive, else
// empty) and attributes.
RecordTable FilesTable(const std::vector<file_index::Match>& matches, bool wayBack = false);

struct FoundFiles {
  std::string text;     // for standard output
  std::string warning;  // a line for the error stream, or empty
  int exitCode = 0;     // 0 something found, 1 nothing, 3 the file index could not be read
};
FoundFiles WrittenFind(const std::string& pattern, std::optional<RecordFormat> format);

}  // namespace lister
