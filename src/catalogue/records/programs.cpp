// The program file (".CSP"), and the share of each program in its category's totals.
#include <algorithm>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/recordfiles.h"
#include "catalogue/records/store.h"
#include "text/text.h"

namespace records {

using namespace detail;

dos::Fault InsertProgramRecord(const ProgramRecord& program) {
  return Changing([&program] {
    InsertInKeyOrder(program);
    AdjustCategoryTotals(program, Totals::kAdd);
  });
}

bool InsertNewProgram(ProgramRecord& program) {
  bool numbered = false;
  dos::Fault fault = Changing([&program, &numbered] {
    // The free number's place is where the search for it stops (FreeKeyPosition): one look
    // through the file, as a batch stores hundreds of programs in one change.
    session::RecordImage image = LoadOrEmptyToStore<ProgramRecord>();
    size_t i = FreeKeyPosition(image, FileOf<ProgramRecord>::kKeyOffset);
    if (i + 1 > static_cast<size_t>(kMaxKey)) return;
    program.number = static_cast<int32_t>(i) + 1;
    uint8_t bytes[kProgramRecordSize];
    Encode(program, bytes);
    image.Insert(i, bytes);
    Store<ProgramRecord>(image);
    AdjustCategoryTotals(program, Totals::kAdd);
    numbered = true;
  });
  return numbered && !fault;
}

std::optional<ProgramRecord> FindProgramDuplicate(const ProgramRecord& program) {
  // Read off the bytes: a batch looks through the whole file once per program.
  const std::string& pattern = program.name;
  bool starred = !pattern.empty() && (pattern.front() == '*' || pattern.back() == '*');
  return FindFirstBytes<ProgramRecord>([&](const uint8_t* stored) {
    bool sameFile = !program.fileName.empty() &&
                    session::StringAt(stored + kProgramFileNameAt, kProgramFileNameCapacity) ==
                        program.fileName &&
                    session::StringAt(stored + kProgramExtensionAt, kProgramExtensionCapacity) ==
                        program.extension;
    if (sameFile) return true;
    if (pattern.empty()) return false;
    std::string_view name = session::StringAt(stored + kProgramNameAt, kProgramNameCapacity);
    // Without a star only a name of the same length can compare equal.
    if (!starred && name.size() != pattern.size()) return false;
    return text::StarPatternCompare(pattern, name) == 0;
  });
}

std::optional<ProgramRecord> FindProgramByNumber(int32_t number) {
  return FindFirstBytes<ProgramRecord>([number](const uint8_t* stored) {
    return session::GetI32(stored + kProgramNumberAt) == number;
  });
}

std::optional<std::string> ArchiveFileName(int32_t number) {
  if (number == 0) return std::nullopt;
  std::optional<ProgramRecord> archive = FindProgramByNumber(number);
  if (!archive) return std::nullopt;
  return archive->fileName + "." + archive->extension;
}

std::vector<ProgramRecord> ReadProgramRecords() {
  return ReadAll<ProgramRecord>();
}

bool CategoryHoldsPrograms(uint16_t id) {
  return FindFirst<ProgramRecord>([id](const ProgramRecord& stored) {
           return static_cast<uint16_t>(stored.category) == id;
         })
      .has_value();
}

dos::Fault DeleteProgram(int32_t number) {
  return Changing([number] {
    std::optional<ProgramRecord> removed = RemoveByKey<ProgramRecord>(number);
    if (!removed) return;
    AdjustCategoryTotals(*removed, Totals::kTakeAway);
    DeleteProgramLinks(number);
  });
}

ChosenOutcome ReplaceChosenProgram(const ProgramRecord& chosen, const ProgramRecord& changed) {
  ChosenOutcome out;
  out.fault = Changing([&] {
    std::optional<ProgramRecord> stored = ReplaceChosen(chosen, changed);
    if (!(out.found = stored.has_value())) return;
    if (stored->category != changed.category || stored->length != changed.length) {
      AdjustCategoryTotals(*stored, Totals::kTakeAway);
      AdjustCategoryTotals(changed, Totals::kAdd);
    }
  });
  return out;
}

ChosenOutcome DeleteChosenProgram(const ProgramRecord& chosen) {
  ChosenOutcome out;
  out.fault = Changing([&] {
    std::optional<ProgramRecord> removed = RemoveChosen(chosen);
    if (!(out.found = removed.has_value())) return;
    AdjustCategoryTotals(*removed, Totals::kTakeAway);
    // Links name a number: they stay while another program keeps it.
    if (KeyCount<ProgramRecord>(removed->number) == 0) DeleteProgramLinks(removed->number);
  });
  return out;
}

dos::Fault AdjustCategoryTotals(const ProgramRecord& program, Totals change) {
  int sign = change == Totals::kAdd ? 1 : -1;
  return category_tree::ChangeCategoryTotals(program.category, sign,
                                             sign * int64_t{program.length});
}

}  // namespace records
