/*
 * Runs one analysis for both entry points: a check returns its findings and discards the mended
 * records, while a repair writes those records inside one change. The order in Analyse matters,
 * because later steps read what earlier ones mended.
 */
#include "catalogue/check/check.h"

#include "catalogue/check/analysis.h"
#include "catalogue/session/session.h"

namespace check {

Analysis Analyse(const RawCatalogue& raw) {
  Analysis a;
  CheckCategories(raw.categories, a);
  CheckDisks(raw, a);
  const std::vector<std::pair<int32_t, int32_t>> renewed = CheckPrograms(raw, a);
  CheckLinks(raw, renewed, a);
  CheckDiskCounts(a);
  CheckMissingDisks(raw.waiting, a);
  CheckCategoryTotals(a);
  return a;
}

std::vector<Finding> CheckCatalogue() {
  return session::Reading([] { return Analyse(ReadCatalogue()).findings; });
}

Repair RepairCatalogue() {
  Repair repair;
  repair.fault = session::Changing([&repair] {
    Analysis a = Analyse(ReadCatalogue());
    WriteMended(a.mended);
    repair.findings = std::move(a.findings);
  });
  return repair;
}

}  // namespace check
