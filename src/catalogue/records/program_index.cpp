/*
 * Answers two questions for a batch of new programs without a scan of the file for each: where the
 * search for a free number goes on, and which stored program has a given file name or name.
 * ChangeIndex fetches the index kept by the open change, HasKeys fills its two hash tables on
 * first use, NoteInserted adds to them, and KeyedDuplicate asks them. A table gives only a number,
 * which is looked up in the image by binary search and checked against the record's own text,
 * since two keys may share a hash.
 */
#include "catalogue/records/program_index.h"

#include <algorithm>
#include <string_view>

#include "catalogue/records/recordfiles.h"

namespace records::detail {
namespace {

// FNV-1a over the bytes, a-z upper-cased when asked; 0 is kept for a free slot.
struct KeyHash {
  uint64_t sum = 14695981039346656037ull;
  KeyHash& Add(std::string_view bytes, bool upper = false) {
    for (char c : bytes) {
      if (upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
      sum = (sum ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    }
    return *this;
  }
  uint64_t Value() const { return sum == 0 ? 1 : sum; }
};

// The file name and extension as one key, the name's length first, so that no two pairs
// give one key.
uint64_t FileHash(std::string_view fileName, std::string_view extension) {
  // The length byte parts "AB" + "C" from "A" + "BC", whose joined bytes are the same. Case is
  // kept, as file names are compared exactly.
  const char length = static_cast<char>(fileName.size());
  return KeyHash().Add({&length, 1}).Add(fileName).Add(extension).Value();
}
// Must fold case just as SameUpper does: names that are equal there have to give one hash, or Find
// would miss them.
uint64_t NameHash(std::string_view name) {
  return KeyHash().Add(name, true).Value();
}

std::string_view FileNameOf(const uint8_t* record) {
  return session::StringAt(record + kProgramFileNameAt, kProgramFileNameCapacity);
}
std::string_view ExtensionOf(const uint8_t* record) {
  return session::StringAt(record + kProgramExtensionAt, kProgramExtensionCapacity);
}
std::string_view NameOf(const uint8_t* record) {
  return session::StringAt(record + kProgramNameAt, kProgramNameCapacity);
}

// Empty names get no key, and KeyedDuplicate asks for none, so programs without a file name are
// not taken for one another.
void AddKeys(ProgramIndex& index, const uint8_t* record) {
  const int32_t number = session::GetI32(record + kProgramNumberAt);
  if (!FileNameOf(record).empty())
    index.byFile.Add(FileHash(FileNameOf(record), ExtensionOf(record)), number);
  if (!NameOf(record).empty()) index.byName.Add(NameHash(NameOf(record)), number);
}

int32_t NumberAt(const session::RecordImage& image, size_t i) {
  return session::GetI32(image.At(i) + kProgramNumberAt);
}

// The position of the number in a file of ascending numbers that holds it.
size_t PositionOfNumber(const session::RecordImage& image, int32_t number) {
  // Binary search for the first number not below the wanted one. In 1, 2, 4, 7 the search for 4
  // halves to position 2. An absent number gives the place of the next greater one, or the record
  // count, so the caller checks what it finds.
  size_t first = 0, count = image.Count();
  while (count > 0) {
    const size_t half = count / 2;
    if (NumberAt(image, first + half) < number) {
      first += half + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  return first;
}

// The sizes are compared first because std::equal reads as many characters of b as a has.
bool SameUpper(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
           return up(x) == up(y);
         });
}

}  // namespace

void KeyTable::Reserve(size_t keys) {
  // A power of two, so that Slot can mask instead of divide, and at least twice the keys: 9 keys
  // need 18 slots and get 32.
  size_t size = 16;
  while (size < 2 * keys) size *= 2;
  if (size <= hashes_.size()) return;
  std::vector<uint64_t> hashes = std::move(hashes_);
  std::vector<int32_t> numbers = std::move(numbers_);
  hashes_.assign(size, 0);
  numbers_.assign(size, 0);
  // A hash's slot depends on the table size, so each one is placed anew. used_ stays, as the keys
  // are the same.
  for (size_t i = 0; i < hashes.size(); ++i) {
    if (hashes[i] == 0) continue;
    const size_t at = Slot(hashes[i]);
    hashes_[at] = hashes[i];
    numbers_[at] = numbers[i];
  }
}

// Linear probing from the hash's low bits, wrapping at the end: in 16 slots a hash of 31 starts at
// 15 and goes on to 0. Needs a table that is not empty; the free half ends the loop.
size_t KeyTable::Slot(uint64_t hash) const {
  const size_t mask = hashes_.size() - 1;
  size_t at = static_cast<size_t>(hash) & mask;
  while (hashes_[at] != 0 && hashes_[at] != hash) at = (at + 1) & mask;
  return at;
}

void KeyTable::Add(uint64_t hash, int32_t number) {
  // Comes before Slot, which needs a table and whose result a later growth would make stale.
  Reserve(used_ + 1);
  const size_t at = Slot(hash);
  if (hashes_[at] == 0) {
    hashes_[at] = hash;
    numbers_[at] = number;
    ++used_;
  } else {
    numbers_[at] = std::min(numbers_[at], number);
  }
}

std::optional<int32_t> KeyTable::Find(uint64_t hash) const {
  // Before the first key there is no slot to look at, and Slot's mask would wrap round.
  if (hashes_.empty()) return std::nullopt;
  const size_t at = Slot(hash);
  return hashes_[at] == 0 ? std::nullopt : std::optional(numbers_[at]);
}

std::shared_ptr<ProgramIndex> ChangeIndex() {
  session::Session* session = session::Session::Open();
  if (!session) return nullptr;
  const std::string path = PathOf<ProgramRecord>();
  if (auto kept = std::dynamic_pointer_cast<ProgramIndex>(session->DerivedOf(path))) return kept;
  auto made = std::make_shared<ProgramIndex>();
  return session->Derive(path, made) ? made : nullptr;
}

void KeepIndex(std::shared_ptr<ProgramIndex> index) {
  if (session::Session* session = session::Session::Open())
    session->Derive(PathOf<ProgramRecord>(), std::move(index));
}

void NoteInserted(ProgramIndex& index, const session::RecordImage& image, size_t at) {
  // The new program took the number at + 1, so every record up to it is numbered at most
  // its position + 1; a file in order stays in order.
  index.freeFrom = at + 1;
  // While no keys are made there is nothing to add: HasKeys will read this record with the rest.
  if (index.keysMade && index.ordered) AddKeys(index, image.At(at));
}

bool HasKeys(ProgramIndex& index, const session::RecordImage& image) {
  if (index.keysMade) return index.ordered;
  // Set before the check, so that a file out of order is found out once and not at each look-up.
  index.keysMade = true;
  for (size_t i = 1; i < image.Count(); ++i) {
    // Equal numbers fail too, as PositionOfNumber could not tell two such records apart.
    if (NumberAt(image, i - 1) >= NumberAt(image, i)) return index.ordered = false;
  }
  index.ordered = true;
  index.byFile.Reserve(image.Count());
  index.byName.Reserve(image.Count());
  for (size_t i = 0; i < image.Count(); ++i) AddKeys(index, image.At(i));
  return true;
}

KeyedAnswer KeyedDuplicate(const ProgramIndex& index, const session::RecordImage& image,
                           const ProgramRecord& program) {
  KeyedAnswer answer{true, std::nullopt};
  // The record a key names, checked: another key of the same hash leaves it unanswered.
  auto take = [&](const KeyTable& keys, uint64_t hash, auto holds) {
    std::optional<int32_t> number = keys.Find(hash);
    // A hash that is absent proves that no stored program has the key.
    if (!number) return;
    const size_t at = PositionOfNumber(image, *number);
    if (at == image.Count() || !holds(image.At(at))) {
      answer.answered = false;
    } else {
      // The file name and the name may lead to different programs; the first in the file wins, so
      // positions 7 and 3 give 3.
      answer.at = std::min(answer.at.value_or(at), at);
    }
  };
  if (!program.fileName.empty()) {
    take(index.byFile, FileHash(program.fileName, program.extension), [&](const uint8_t* r) {
      return FileNameOf(r) == program.fileName && ExtensionOf(r) == program.extension;
    });
  }
  if (!program.name.empty()) {
    take(index.byName, NameHash(program.name),
         [&](const uint8_t* r) { return SameUpper(NameOf(r), program.name); });
  }
  return answer;
}

}  // namespace records::detail
