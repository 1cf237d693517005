/*
 * Turns the numbers in catalogue records into screen texts, putting a fixed or empty text where a
 * lookup finds nothing, and reports a disk file that cannot be opened.
 */
#include "catalogue/forms/record_texts.h"

#include "catalogue/categories/categories.h"
#include "catalogue/records/store.h"
#include "screen/toolkit/toolkit.h"

namespace cat {

std::string ArchiveNameOf(int32_t number) {
  return ArchiveFileName(number).value_or(kNotArchivedText);
}

std::string CategoryNameOf(int32_t id) {
  // Tested before the lookup, which finds no name for a negative id.
  if (id == -1) return kAllProgramsText;
  return ctg::CategoryName(id).value_or("");
}

std::string ProgramFileText(const ProgramRecord& program) {
  if (program.extension.empty()) return program.fileName;
  return program.fileName + "." + program.extension;
}

void UpdateDiskRecord(DiskRecord& disk) {
  if (StoreDiskUpdate(disk) == StoreResult::kNoFile) {
    tk::ShowMessage("GRESKA!!! Nisam uspio otvoriti .CSD datoteku....");
  }
}

}  // namespace cat
