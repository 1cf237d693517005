// What is stored twice: copies of one program or file, the same name and length (letter
// case ignored), on more than one disk. Data only; the duplicates screen and the command
// line show the groups.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lister/print_pages.h"
#include "lister/record_tables.h"
#include "lister/whole_catalogue.h"

namespace lister {

struct Copy {
  std::string name;  // the file's NAME.EXT; for a program without a file, its name
  int32_t length = 0;
  std::vector<int32_t> disks;  // the disk it lies on first, then its further ones
  int32_t program = 0;         // the program's number
  std::string programName;
};

struct DuplicateGroup {
  std::string name;  // as the first copy has it
  int32_t length = 0;
  std::vector<Copy> copies;  // by first disk, then by program number
};

// Each program as a copy. A file index of the disks, once the catalogue keeps one, gives
// its files as further copies of the same kind, which group with these.
std::vector<Copy> ProgramCopies(const WholeCatalogue& catalogue);

// The groups of copies with one name and length whose first disks are not all the same
// disk, by name and then length.
std::vector<DuplicateGroup> FindDuplicates(std::vector<Copy> copies);

// Each group as a line (name, length, number of copies), then a line for each copy (its
// first disk's index and name, the program's number and name), columns parted by bar.
std::vector<std::string> DuplicateLines(const std::vector<DuplicateGroup>& groups,
                                        const WholeCatalogue& catalogue, char bar);
std::string DuplicateHeadings(char bar);
// "BROJ GRUPA: g, BROJ KOPIJA: c"
std::string DuplicateTotalText(const std::vector<DuplicateGroup>& groups);

PrintedList DuplicatePrintout(const std::vector<DuplicateGroup>& groups,
                              const WholeCatalogue& catalogue, const std::string& catalogueName,
                              const std::string& date);

// As records: TSV and CSV one copy a line with its group's number (from 1), name and
// length; JSON an array of groups, each with the array of its copies.
std::string DuplicateRecords(const std::vector<DuplicateGroup>& groups,
                             const WholeCatalogue& catalogue, RecordFormat format);

}  // namespace lister
