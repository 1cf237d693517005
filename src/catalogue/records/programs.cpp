// The program file (".CSP"), and the share of each program in its category's totals.
#include <algorithm>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/program_index.h"
#include "catalogue/records/recordfiles.h"
#include "catalogue/records/store.h"
#include "text/text.h"

namespace records {

using namespace detail;

// The record keeps the number it comes with. Record and totals change in one Changing, so they are
// stored together.
dos::Fault InsertProgramRecord(const ProgramRecord& program) {
  return Changing([&program] {
    InsertInKeyOrder(program);
    AdjustCategoryTotals(program, Totals::kAdd);
  });
}

// Writes the number it picks into the caller's record. True only when a number was free and the
// change went through without a fault.
bool InsertNewProgram(ProgramRecord& program) {
  bool numbered = false;
  dos::Fault fault = Changing([&program, &numbered] {
    // The free number's place is where the search for it stops (FreeKeyPosition); inside a
    // batch's change it goes on from where the program before stopped it.
    session::RecordImage image = LoadOrEmptyToStore<ProgramRecord>();
    // Held here across the Store below, which drops the change's own hold on the index.
    std::shared_ptr<ProgramIndex> index = ChangeIndex();
    size_t i =
        FreeKeyPosition(image, FileOf<ProgramRecord>::kKeyOffset, index ? index->freeFrom : 0);
    // No number is left: nothing is stored, numbered stays false and the caller's record keeps its
    // old number.
    if (i + 1 > static_cast<size_t>(kMaxKey)) return;
    // With numbers 1, 2, 4 the search stops at position 2, where 4 is above 3, so the new program
    // becomes 3 and goes in before 4.
    program.number = static_cast<int32_t>(i) + 1;
    uint8_t bytes[kProgramRecordSize];
    Encode(program, bytes);
    image.Insert(i, bytes);
    Store<ProgramRecord>(image);
    if (index) {
      // Needs the image with the record already in it, as it reads the keys from position i.
      NoteInserted(*index, image, i);
      KeepIndex(std::move(index));
    }
    AdjustCategoryTotals(program, Totals::kAdd);
    numbered = true;
  });
  return numbered && !fault;
}

namespace {

// Only a star at either end makes a pattern; one inside the name does not count here.
bool Starred(std::string_view pattern) {
  return !pattern.empty() && (pattern.front() == '*' || pattern.back() == '*');
}

bool IsDuplicate(const ProgramRecord& program, const uint8_t* stored) {
  // An empty file name matches nothing, or every tree and disk set would be a duplicate of the
  // others.
  bool sameFile = !program.fileName.empty() &&
                  session::StringAt(stored + kProgramFileNameAt, kProgramFileNameCapacity) ==
                      program.fileName &&
                  session::StringAt(stored + kProgramExtensionAt, kProgramExtensionCapacity) ==
                      program.extension;
  if (sameFile) return true;
  // The new program's name is the pattern and the stored name the text, so a star in a stored name
  // does not make that one a pattern.
  const std::string& pattern = program.name;
  if (pattern.empty()) return false;
  std::string_view name = session::StringAt(stored + kProgramNameAt, kProgramNameCapacity);
  // Without a star only a name of the same length can compare equal.
  if (!Starred(pattern) && name.size() != pattern.size()) return false;
  return text::StarPatternCompare(pattern, name) == 0;
}

}  // namespace

std::optional<ProgramRecord> FindProgramDuplicate(const ProgramRecord& program) {
  return Reading([&program]() -> std::optional<ProgramRecord> {
    const std::optional<session::RecordImage> image = Load<ProgramRecord>();  // never copied
    if (!image) return std::nullopt;
    // Inside a batch's change the keys of the stored programs answer, except for a pattern.
    std::shared_ptr<ProgramIndex> index = Starred(program.name) ? nullptr : ChangeIndex();
    // A file out of strict order has no usable keys and is looked through below.
    if (index && HasKeys(*index, *image)) {
      // When a shared hash leaves this unanswered, the loop below decides. Both ways give the
      // first matching program in the file.
      KeyedAnswer keyed = KeyedDuplicate(*index, *image, program);
      if (keyed.answered)
        return keyed.at ? std::optional(RecordAt<ProgramRecord>(*image, *keyed.at)) : std::nullopt;
    }
    for (size_t i = 0; i < image->Count(); ++i) {
      if (IsDuplicate(program, image->At(i))) return RecordAt<ProgramRecord>(*image, i);
    }
    return std::nullopt;
  });
}

// Compares the raw number field and decodes only the hit. If a damaged file holds the number
// twice, the first record is given.
std::optional<ProgramRecord> FindProgramByNumber(int32_t number) {
  return FindFirstBytes<ProgramRecord>([number](const uint8_t* stored) {
    return session::GetI32(stored + kProgramNumberAt) == number;
  });
}

std::optional<std::string> ArchiveFileName(int32_t number) {
  // 0 marks a program that lies in no archive, so the file need not be read.
  if (number == 0) return std::nullopt;
  std::optional<ProgramRecord> archive = FindProgramByNumber(number);
  if (!archive) return std::nullopt;
  return archive->fileName + "." + archive->extension;
}

std::vector<ProgramRecord> ReadProgramRecords() {
  return ReadAll<ProgramRecord>();
}

void ForEachProgramBytes(const std::function<void(const uint8_t* record)>& each) {
  ForEachRecordBytes<ProgramRecord>(each);
}

size_t StoredProgramCount() {
  return Reading(
      [] { return session::RecordCount(PathOf<ProgramRecord>(), FileOf<ProgramRecord>::kSize); });
}

ProgramSums SumPrograms() {
  ProgramSums sums;
  ForEachRecordBytes<ProgramRecord>([&sums](const uint8_t* stored) {
    ++sums.count;
    // A negative length adds 0, but its record is still counted: lengths 100 and -5 give two
    // programs and 100 bytes.
    sums.length += ShownSize(session::GetI32(stored + kProgramLengthAt));
  });
  return sums;
}

bool CategoryHoldsPrograms(uint16_t id) {
  return FindFirst<ProgramRecord>([id](const ProgramRecord& stored) {
           // The stored field is signed and id is not: without the cast a stored -1 would be
           // compared as -1 with 65535 and not match.
           return static_cast<uint16_t>(stored.category) == id;
         })
      .has_value();
}

dos::Fault DeleteProgram(int32_t number) {
  return Changing([number] {
    // The removed record is needed afterwards, for the category and length to take off the totals.
    // An unknown number leaves totals and links alone.
    std::optional<ProgramRecord> removed = RemoveByKey<ProgramRecord>(number);
    if (!removed) return;
    AdjustCategoryTotals(*removed, Totals::kTakeAway);
    DeleteProgramLinks(number);
  });
}

// found tells whether the chosen record was there, fault whether the change failed; a caller needs
// both, as found is set before the change ends.
ChosenOutcome ReplaceChosenProgram(const ProgramRecord& chosen, const ProgramRecord& changed) {
  ChosenOutcome out;
  out.fault = Changing([&] {
    std::optional<ProgramRecord> stored = ReplaceChosen(chosen, changed);
    if (!(out.found = stored.has_value())) return;
    // Totals depend on these two fields alone. Taking the old record away and adding the new one
    // also serves a move to another category; within one, 100 to 150 bytes leaves the count as it
    // was and adds 50.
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
    // Removed before the count of its number below, which must not include this program itself.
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
  // The length is widened before the sign is applied, since the lowest 32-bit value has no
  // positive counterpart in 32 bits. Taking away 500 bytes passes -1 and -500.
  return category_tree::ChangeCategoryTotals(program.category, sign,
                                             sign * int64_t{program.length});
}

}  // namespace records
