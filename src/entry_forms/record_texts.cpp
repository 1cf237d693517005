/*
 * Turns a record's numbers and file name into the texts that the program form and the comparison
 * screen share, looking names up afresh at each call.
 */
#include "entry_forms/record_texts.h"

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"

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

}  // namespace entry_forms
