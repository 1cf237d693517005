// The program file (".CSP") and the category totals kept beside it.
#include "catalogue/records/recordfiles.h"
#include "catalogue/records/store.h"
#include "categories/categories.h"
#include "screen/toolkit/text.h"

namespace cat {

using namespace detail;

namespace {

constexpr const char* kNotArchived = "<datoteka nije arhivirana>";
constexpr const char* kAllPrograms = "<svi programi>";

int32_t Wrapped(int64_t value) {
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

}  // namespace

void InsertProgramRecord(const ProgramRecord& program) {
  InsertInKeyOrder(program);
  AdjustCategoryTotals(program, Totals::kAdd);
}

std::optional<ProgramRecord> FindProgramDuplicate(const ProgramRecord& program) {
  return FindFirst<ProgramRecord>([&program](const ProgramRecord& stored) {
    bool sameFile = !program.fileName.empty() && stored.fileName == program.fileName &&
                    stored.extension == program.extension;
    bool sameName = !program.name.empty() && tk::StarPatternCompare(program.name, stored.name) == 0;
    return sameFile || sameName;
  });
}

std::string ArchiveNameOf(int32_t number) {
  if (number == 0) return kNotArchived;
  std::optional<ProgramRecord> archive = FindFirst<ProgramRecord>(
      [number](const ProgramRecord& stored) { return stored.number == number; });
  return archive ? archive->fileName + "." + archive->extension : kNotArchived;
}

StoreResult ReplaceProgramRecord(const ProgramRecord& program) {
  return RewriteByKey<ProgramRecord>(program.number,
                                     [&program](ProgramRecord& stored) { stored = program; });
}

std::vector<ProgramRecord> ReadProgramRecords() {
  return ReadAll<ProgramRecord>();
}

void DeleteProgram(int32_t number) {
  std::optional<ProgramRecord> removed = RemoveByKey<ProgramRecord>(number);
  if (!removed) return;
  AdjustCategoryTotals(*removed, Totals::kTakeAway);
  DeleteProgramLinks(number);
}

std::string CategoryNameOf(int32_t id) {
  if (id == -1) return kAllPrograms;
  if (id < 0) return {};
  rec::RecordImage image(ctg::kCategoryRecordSize);
  if (image.Load(ctg::CategoryFilePath()) != dos::kOk) return {};
  for (size_t i = 0; i < image.Count(); ++i) {
    ctg::CategoryRecord category = ctg::DecodeCategoryRecord(image.At(i));
    if (category.id == id) return category.name;
  }
  return {};
}

void AdjustCategoryTotals(const ProgramRecord& program, Totals change) {
  rec::RecordImage image(ctg::kCategoryRecordSize);
  if (image.Load(ctg::CategoryFilePath()) != dos::kOk) return;
  for (size_t i = 0; i < image.Count(); ++i) {
    ctg::CategoryRecord category = ctg::DecodeCategoryRecord(image.At(i));
    if (category.id != program.category) continue;
    int sign = change == Totals::kAdd ? 1 : -1;
    category.programCount = Wrapped(int64_t{category.programCount} + sign);
    category.totalLength = Wrapped(int64_t{category.totalLength} + sign * int64_t{program.length});
    ctg::EncodeCategoryRecord(category, image.At(i));
    image.Store(ctg::CategoryFilePath());
    return;
  }
}

}  // namespace cat
