/*
 * Replaces one stored program and keeps the category totals in step with it, all under one
 * CatalogueChange.
 */
#include "lister/program_change.h"

#include <optional>

#include "catalogue/records/store.h"

namespace lst {

bool StoreProgramChange(const cat::ProgramRecord& changed) {
  cat::CatalogueChange change;
  std::optional<cat::ProgramRecord> stored;
  for (const cat::ProgramRecord& p : cat::ReadProgramRecords()) {
    if (p.number == changed.number) {
      stored = p;
      break;
    }
  }
  // The old record was read before this replacement, since its category and length are needed to
  // take its share away.
  if (!stored || cat::ReplaceProgramRecord(changed) != cat::StoreResult::kStored) return false;
  if (stored->category != changed.category || stored->length != changed.length) {
    cat::AdjustCategoryTotals(*stored, cat::Totals::kTakeAway);
    cat::AdjustCategoryTotals(changed, cat::Totals::kAdd);
  }
  change.Commit();
  return true;
}

}  // namespace lst
