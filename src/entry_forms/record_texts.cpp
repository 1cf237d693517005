#include "entry_forms/record_texts.h"

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"
#include "screen/toolkit/toolkit.h"

namespace entry_forms {

std::string ArchiveNameOf(int32_t number) {
  return records::ArchiveFileName(number).value_or(kNotArchivedText);
}

std::string CategoryNameOf(int32_t id) {
  if (id == -1) return kAllProgramsText;
  return category_tree::CategoryName(id).value_or("");
}

std::string ProgramFileText(const records::ProgramRecord& program) {
  if (program.extension.empty()) return program.fileName;
  return program.fileName + "." + program.extension;
}

void UpdateDiskRecord(records::DiskRecord& disk) {
  if (records::StoreDiskUpdate(disk) == records::StoreResult::kNoFile) {
    toolkit::ShowMessage("GRESKA!!! Nisam uspio otvoriti .CSD datoteku....");
  }
}

}  // namespace entry_forms
