// What the store does alike on every catalogue file: read it whole, scan it, insert in key
// order, remove by key, rewrite one record; each in a session of the catalogue, and each
// change put back with the others of its session.
#pragma once

#include <optional>
#include <vector>

#include "catalogue/records/records.h"
#include "catalogue/records/store.h"
#include "catalogue/session/recordbytes.h"
#include "catalogue/session/recordimage.h"
#include "catalogue/session/session.h"
#include "config/config.h"
#include "platform/dos/dos.h"

namespace records::detail {

// Each kind of record: its file, its size, and where its key stands.
template <class R>
struct FileOf;
template <>
struct FileOf<DiskRecord> {
  static constexpr const char* kExtension = ".CSD";
  static constexpr uint32_t kSize = kDiskRecordSize;
  static constexpr size_t kKeyOffset = kDiskIndexAt;
};
template <>
struct FileOf<ProgramRecord> {
  static constexpr const char* kExtension = ".CSP";
  static constexpr uint32_t kSize = kProgramRecordSize;
  static constexpr size_t kKeyOffset = kProgramNumberAt;
};
template <>
struct FileOf<LinkIndexRecord> {
  static constexpr const char* kExtension = ".CSI";
  static constexpr uint32_t kSize = kLinkIndexRecordSize;
  static constexpr size_t kKeyOffset = kLinkIndexProgramAt;
};
template <>
struct FileOf<DiskLinkRecord> {
  static constexpr const char* kExtension = ".CSL";
  static constexpr uint32_t kSize = kDiskLinkRecordSize;
};

template <>
struct FileOf<WaitingDiskRecord> {
  static constexpr const char* kExtension = ".CSW";
  static constexpr uint32_t kSize = kWaitingDiskRecordSize;
};

inline int32_t KeyOf(const DiskRecord& disk) {
  return disk.index;
}
inline int32_t KeyOf(const ProgramRecord& program) {
  return program.number;
}

// The disk of the index no longer waits: its ".CSW" records go (waiting.cpp).
void ForgetWaitingDisk(int32_t index);

template <class R>
std::string PathOf() {
  return config::CatalogueFilePath(FileOf<R>::kExtension);
}

// Every operation holds the catalogue for its whole read-change-replace (session.h).
using session::Changing;
using session::Reading;

// The file read whole; nullopt when it cannot be opened.
template <class R>
std::optional<session::RecordImage> Load() {
  session::RecordImage image(FileOf<R>::kSize);
  if (image.Load(PathOf<R>()) != dos::kOk) return std::nullopt;
  return image;
}

// The file read whole, or an empty image when it cannot be opened (storing creates it).
template <class R>
session::RecordImage LoadOrEmpty() {
  std::optional<session::RecordImage> image = Load<R>();
  return image ? std::move(*image) : session::RecordImage(FileOf<R>::kSize);
}

// For a change stored in any case: inside a change of several operations the staged
// content itself, changed without a copy.
template <class R>
session::RecordImage LoadOrEmptyToStore() {
  session::RecordImage image(FileOf<R>::kSize);
  image.LoadToStore(PathOf<R>());
  return image;
}

// Inside a change, which tells of a failure at its commit.
template <class R>
void Store(const session::RecordImage& image) {
  image.Store(PathOf<R>());
}

template <class R>
R RecordAt(const session::RecordImage& image, size_t i) {
  R record;
  Decode(image.At(i), record);
  return record;
}

template <class R>
int32_t KeyAt(const session::RecordImage& image, size_t i) {
  return session::GetI32(image.At(i) + FileOf<R>::kKeyOffset);
}

template <class R>
std::vector<R> ReadAll() {
  return Reading([] {
    std::vector<R> records;
    if (std::optional<session::RecordImage> image = Load<R>()) {
      records.reserve(image->Count());
      for (size_t i = 0; i < image->Count(); ++i) records.push_back(RecordAt<R>(*image, i));
    }
    return records;
  });
}

// Every record's bytes to each in turn, the file read a block at a time (only the fields
// each looks at are decoded); nothing for a file that cannot be opened.
template <class R, class Each>
void ForEachRecordBytes(Each each) {
  Reading([&each] {
    session::ForEachRecords(PathOf<R>(), FileOf<R>::kSize,
                            [&each](const uint8_t* records, size_t count) {
                              for (size_t i = 0; i < count; ++i)
                                each(records + i * FileOf<R>::kSize);
                            });
  });
}

// The first record whose bytes match, decoded; only it is decoded.
template <class R, class Match>
std::optional<R> FindFirstBytes(Match match) {
  return Reading([&match]() -> std::optional<R> {
    const std::optional<session::RecordImage> image = Load<R>();  // const: read, never copied
    for (size_t i = 0; image && i < image->Count(); ++i) {
      if (match(image->At(i))) return RecordAt<R>(*image, i);
    }
    return std::nullopt;
  });
}

template <class R, class Match>
std::optional<R> FindFirst(Match match) {
  return Reading([&match]() -> std::optional<R> {
    std::optional<session::RecordImage> image = Load<R>();
    for (size_t i = 0; image && i < image->Count(); ++i) {
      R record = RecordAt<R>(*image, i);
      if (match(record)) return record;
    }
    return std::nullopt;
  });
}

// The position of the first record with the key, or the record count.
template <class R>
size_t PositionOfKey(const session::RecordImage& image, int32_t key) {
  size_t i = 0;
  while (i < image.Count() && KeyAt<R>(image, i) != key) ++i;
  return i;
}

// The position of the record the user chose from a list: the one with its key that is
// equal to it in every field, else, when another program changed it since, the only one
// with its key; the record count when neither is there. Never another record that merely
// shares its key (a damaged catalogue may hold two).
template <class R>
size_t PositionOfChosen(const session::RecordImage& image, const R& chosen) {
  const int32_t key = KeyOf(chosen);
  size_t keyed = image.Count(), sharing = 0;
  for (size_t i = 0; i < image.Count(); ++i) {
    if (KeyAt<R>(image, i) != key) continue;
    if (RecordAt<R>(image, i) == chosen) return i;
    keyed = i;
    ++sharing;
  }
  return sharing == 1 ? keyed : image.Count();
}

// The position where the search for the lowest free key stops: the first record whose key
// is above its position + 1, or the record count. Every key before it is at most its
// position + 1, below the free key position + 1, so the free key goes in there. The search
// may go on from a position known to have no such record before it.
inline size_t FreeKeyPosition(const session::RecordImage& image, size_t keyOffset,
                              size_t from = 0) {
  size_t i = from;
  while (i < image.Count() &&
         session::GetI32(image.At(i) + keyOffset) <= static_cast<int64_t>(i) + 1) {
    ++i;
  }
  return i;
}

template <class R>
int16_t LowestFreeKey() {
  return Reading([]() -> int16_t {
    const std::optional<session::RecordImage> image = Load<R>();
    if (!image) return 1;
    int64_t k = static_cast<int64_t>(FreeKeyPosition(*image, FileOf<R>::kKeyOffset)) + 1;
    return k > kMaxKey ? 0 : static_cast<int16_t>(k);
  });
}

// In front of the first record whose key is greater than or equal to the new one.
template <class R>
dos::Fault InsertInKeyOrder(const R& record) {
  return Changing([&record] {
    session::RecordImage image = LoadOrEmptyToStore<R>();
    uint8_t bytes[FileOf<R>::kSize];
    Encode(record, bytes);
    int32_t key = session::GetI32(bytes + FileOf<R>::kKeyOffset);
    size_t i = 0;
    while (i < image.Count() && KeyAt<R>(image, i) < key) ++i;
    image.Insert(i, bytes);
    Store<R>(image);
  });
}

// Inside a change: finds a record (find gives its position, or the record count for none),
// lets act change the image there, stores it and gives the record as it was.
template <class R, class Find, class Act>
std::optional<R> ChangeFound(Find find, Act act) {
  std::optional<session::RecordImage> image = Load<R>();
  if (!image) return std::nullopt;
  size_t i = find(*image);
  if (i == image->Count()) return std::nullopt;
  R stored = RecordAt<R>(*image, i);
  act(*image, i);
  Store<R>(*image);
  return stored;
}

inline void EraseAt(session::RecordImage& image, size_t i) {
  image.Erase(i);
}

// Inside a change: removes the first record with the key and gives it; an absent key
// changes nothing.
template <class R>
std::optional<R> RemoveByKey(int32_t key) {
  return ChangeFound<R>(
      [key](const session::RecordImage& image) { return PositionOfKey<R>(image, key); }, EraseAt);
}

// Inside a change: removes the chosen record (PositionOfChosen) and gives what was stored.
template <class R>
std::optional<R> RemoveChosen(const R& chosen) {
  return ChangeFound<R>(
      [&chosen](const session::RecordImage& image) { return PositionOfChosen(image, chosen); },
      EraseAt);
}

// Inside a change: writes changed over the chosen record; gives what was stored before.
template <class R>
std::optional<R> ReplaceChosen(const R& chosen, const R& changed) {
  return ChangeFound<R>(
      [&chosen](const session::RecordImage& image) { return PositionOfChosen(image, chosen); },
      [&changed](session::RecordImage& image, size_t i) { Encode(changed, image.At(i)); });
}

// How many records hold the key.
template <class R>
size_t KeyCount(int32_t key) {
  return Reading([key] {
    const std::optional<session::RecordImage> image = Load<R>();
    size_t count = 0;
    for (size_t i = 0; image && i < image->Count(); ++i) count += KeyAt<R>(*image, i) == key;
    return count;
  });
}

// Lets change() turn the first record with the key into its new form, and stores that.
template <class R, class Change>
StoreResult RewriteByKey(int32_t key, Change change) {
  StoreResult result = StoreResult::kNoFile;
  dos::Fault fault = Changing([key, &change, &result] {
    std::optional<session::RecordImage> image = Load<R>();
    if (!image) return;
    size_t i = PositionOfKey<R>(*image, key);
    result = StoreResult::kNoRecord;
    if (i == image->Count()) return;
    R record = RecordAt<R>(*image, i);
    change(record);
    Encode(record, image->At(i));
    Store<R>(*image);
    result = StoreResult::kStored;
  });
  return fault ? StoreResult::kFailed : result;
}

}  // namespace records::detail
