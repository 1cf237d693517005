// The program file (".CSP"), and the share of each program in its category's totals.
#include "catalogue/categories/categories.h"
#include "catalogue/records/recordfiles.h"
#include "catalogue/records/store.h"
#include "text/text.h"

namespace cat {

using namespace detail;

void InsertProgramRecord(const ProgramRecord& program) {
  Changing([&program] {
    InsertInKeyOrder(program);
    AdjustCategoryTotals(program, Totals::kAdd);
  });
}

std::optional<ProgramRecord> FindProgramDuplicate(const ProgramRecord& program) {
  return FindFirst<ProgramRecord>([&program](const ProgramRecord& stored) {
    bool sameFile = !program.fileName.empty() && stored.fileName == program.fileName &&
                    stored.extension == program.extension;
    bool sameName =
        !program.name.empty() && txt::StarPatternCompare(program.name, stored.name) == 0;
    return sameFile || sameName;
  });
}

std::optional<ProgramRecord> FindProgramByNumber(int32_t number) {
  return FindFirst<ProgramRecord>(
      [number](const ProgramRecord& stored) { return stored.number == number; });
}

std::optional<std::string> ArchiveFileName(int32_t number) {
  if (number == 0) return std::nullopt;
  std::optional<ProgramRecord> archive = FindProgramByNumber(number);
  if (!archive) return std::nullopt;
  return archive->fileName + "." + archive->extension;
}

StoreResult ReplaceProgramRecord(const ProgramRecord& program) {
  return RewriteByKey<ProgramRecord>(program.number,
                                     [&program](ProgramRecord& stored) { stored = program; });
}

std::vector<ProgramRecord> ReadProgramRecords() {
  return ReadAll<ProgramRecord>();
}

void DeleteProgram(int32_t number) {
  Changing([number] {
    std::optional<ProgramRecord> removed = RemoveByKey<ProgramRecord>(number);
    if (!removed) return;
    AdjustCategoryTotals(*removed, Totals::kTakeAway);
    DeleteProgramLinks(number);
  });
}

void AdjustCategoryTotals(const ProgramRecord& program, Totals change) {
  int sign = change == Totals::kAdd ? 1 : -1;
  ctg::ChangeCategoryTotals(program.category, sign, sign * int64_t{program.length});
}

}  // namespace cat
