// The program file's look-ups for a batch: Ctrl+F9 without the form stores hundreds of
// programs in one change, and each of them needs the lowest free number's place and the
// first stored program with its file name or its name. Instead of a look through the file
// for each, the change keeps an index of the file beside its staged content
// (session::Derived), made at the first look-up and kept up to date by each new program
// stored under the lowest free number; any other change of the file drops it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/records/records.h"
#include "catalogue/session/recordimage.h"
#include "catalogue/session/session.h"

namespace records::detail {

// The 64-bit hashes of keys, each with the lowest number among the records whose key gives
// it: open addressing in a table kept at most half full.
class KeyTable {
 public:
  void Reserve(size_t keys);
  void Add(uint64_t hash, int32_t number);
  std::optional<int32_t> Find(uint64_t hash) const;

 private:
  size_t Slot(uint64_t hash) const;
  std::vector<uint64_t> hashes_;  // 0: a free slot (no hash is 0)
  std::vector<int32_t> numbers_;
  size_t used_ = 0;
};

struct ProgramIndex : session::Derived {
  // Every record before it has a number at most its position + 1 (FreeKeyPosition), so the
  // search for the lowest free number goes on from there.
  size_t freeFrom = 0;
  // The keys of the stored programs, made at the first duplicate look-up. Only a file in
  // strictly ascending numbers has them: there the first record in the file with a key is
  // the one of the lowest number, and a new program keeps the order.
  bool keysMade = false;
  bool ordered = false;
  KeyTable byFile;  // the file name and extension
  KeyTable byName;  // the name in upper case
};

// The index of the program file kept by the open change, a new one when it keeps none;
// null outside a change, where every operation looks for itself.
std::shared_ptr<ProgramIndex> ChangeIndex();
// Gives the index back to the change after the file was stored (which drops it).
void KeepIndex(std::shared_ptr<ProgramIndex> index);
// The program just stored at position at of image: the index follows it.
void NoteInserted(ProgramIndex& index, const session::RecordImage& image, size_t at);

// Makes the keys at the first call: true when they answer for the file (it is in order).
bool HasKeys(ProgramIndex& index, const session::RecordImage& image);

// From the keys: the position of the first stored program with the given one's non-empty
// file name and extension, or with its non-empty name in any case (a name that begins or
// ends with a star is a pattern, which the caller looks for in the file). Not answered when
// the record a key names holds another key of the same hash: the caller looks through the
// file.
struct KeyedAnswer {
  bool answered = false;
  std::optional<size_t> at;
};
KeyedAnswer KeyedDuplicate(const ProgramIndex& index, const session::RecordImage& image,
                           const ProgramRecord& program);

}  // namespace records::detail
