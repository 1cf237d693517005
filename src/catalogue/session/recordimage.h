// A file of fixed-size records read whole into memory, changed there, and put back in one
// step. Putting it back writes the new content to a dos::Replacement (a temporary file of
// a unique name in the same directory), flushes it to the disk and renames it over the
// old file, so that the file on disk is always either the old or the new version: a killed
// process or a power loss in the middle of an operation never leaves a record twice or
// loses one. Inside a change of the catalogue (session.h) the new content waits in the
// session, to be put in place with the other files of the change. The image and the
// session share those bytes until one of them changes them (each then works on its own
// copy), so that the many look-ups of one change read the file without copying it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"

namespace session {

class RecordImage {
 public:
  explicit RecordImage(uint32_t recordSize)
      : recordSize_(recordSize), bytes_(std::make_shared<std::vector<uint8_t>>()) {}

  // Reads the whole file (whole records only: last bytes that are none are told to the
  // open session, which reports them). Gives the DOS error code of a failed open, leaving
  // the image empty; once the file is open, a failed read is the run-time error.
  int Load(std::string_view path);
  // The same for a change that the caller stores in any case: inside a change the image is
  // the staged content itself, so that changing it costs no copy of the whole file.
  int LoadToStore(std::string_view path);
  // Replaces the file with the image, creating it when missing; an empty image leaves a
  // 0-byte file. Inside a change it only stages the image (the change's Commit tells of a
  // failure); else the fault of a replacement that could not be made or written, the file
  // left as it was.
  dos::Fault Store(std::string_view path) const;

  size_t Count() const { return bytes_->size() / recordSize_; }
  uint8_t* At(size_t i) { return Own().data() + i * recordSize_; }
  const uint8_t* At(size_t i) const { return bytes_->data() + i * recordSize_; }

  void Insert(size_t i, const uint8_t* record);  // i <= Count()
  void Append(const uint8_t* record) { Insert(Count(), record); }
  void Erase(size_t first, size_t count = 1);  // bounded by Count()
  void Truncate(size_t count);                 // keeps at most count records

 private:
  std::vector<uint8_t>& Own();  // the bytes, copied first while the session shares them

  uint32_t recordSize_;
  std::shared_ptr<std::vector<uint8_t>> bytes_;
  bool inPlace_ = false;  // the staged content itself (LoadToStore)
};

// Gives each whole record of the file, as the open session sees it, to each in blocks of
// consecutive records (each(records, count)), reading the file a block at a time instead
// of whole: for a look at every record that keeps none of them. Last bytes that are no
// whole record are told to the open session as Load tells them. The DOS error of a failed
// open (each is not called); once the file is open, a failed read is the run-time error.
int ForEachRecords(std::string_view path, uint32_t recordSize,
                   const std::function<void(const uint8_t* records, size_t count)>& each);
// How many whole records the file holds as the open session sees it; 0 for a file that
// cannot be opened.
size_t RecordCount(std::string_view path, uint32_t recordSize);

}  // namespace session
