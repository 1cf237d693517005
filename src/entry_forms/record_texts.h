// What the program and disk screens of both programs show for the catalogue's records:
// the names behind a record's numbers, with the texts for a number that names nothing.
#pragma once

#include <cstdint>
#include <string>

#include "catalogue/records/records.h"

namespace entry_forms {

inline constexpr const char* kNotArchivedText = "<datoteka nije arhivirana>";
inline constexpr const char* kAllProgramsText = "<svi programi>";

// The archive's "NAME.EXT", or "<datoteka nije arhivirana>" for 0 or a number not stored.
std::string ArchiveNameOf(int32_t number);
// "<svi programi>" for -1; else the category's name, empty when there is none.
std::string CategoryNameOf(int32_t id);
// NAME.EXT of a program's file, NAME alone when it has no extension (as DOS writes it).
std::string ProgramFileText(const records::ProgramRecord& program);

}  // namespace entry_forms
