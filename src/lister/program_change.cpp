/*
 * Replaces a stored program and moves its share of the category totals with it, both within one
 * CatalogueChange.
 */
#include "lister/program_change.h"

#include <optional>

#include "catalogue/records/store.h"

namespace lister {

StoredChange StoreProgramChange(const records::ProgramRecord& changed) {
  records::CatalogueChange change;
  // Copied before the replacement: the totals must lose the category and length as stored, which
  // the changed record no longer tells.
  std::optional<records::ProgramRecord> stored;
  for (const records::ProgramRecord& p : records::ReadProgramRecords()) {
    if (p.number == changed.number) {
      stored = p;
      break;
    }
  }
  if (!stored || records::ReplaceProgramRecord(changed) != records::StoreResult::kStored) return {};
  if (stored->category != changed.category || stored->length != changed.length) {
    records::AdjustCategoryTotals(*stored, records::Totals::kTakeAway);
    records::AdjustCategoryTotals(changed, records::Totals::kAdd);
  }
  return {.found = true, .fault = change.Commit()};
}

}  // namespace lister
