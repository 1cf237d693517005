/*
 * Moves a catalogue file between disk, memory and the open session. A read asks the session first,
 * so content staged earlier in a change wins over the file on disk. Edits go through Own, which
 * decides whether the shared bytes must be copied, and Store hands the result to the session or,
 * when that declines, replaces the file itself. The two free functions follow the same order
 * without building an image.
 */
#include "catalogue/session/recordimage.h"

#include <algorithm>

#include "catalogue/session/session.h"
#include "platform/dos/dos.h"
#include "platform/dos/files.h"

namespace session {

int RecordImage::Load(std::string_view path) {
  inPlace_ = false;
  bytes_ = std::make_shared<std::vector<uint8_t>>();
  if (Session* session = Session::Open()) {
    if (std::shared_ptr<std::vector<uint8_t>> staged = session->Staged(std::string(path))) {
      if (staged->size() % recordSize_ == 0) {
        bytes_ = std::move(staged);
      } else {
        // Staged bytes that do not divide evenly are copied up to the last whole record: 10 bytes
        // at record size 4 give 8.
        bytes_->assign(
            staged->begin(),
            staged->begin() + static_cast<ptrdiff_t>(staged->size() / recordSize_ * recordSize_));
      }
      return dos::kOk;
    }
  }
  // Record size 1 makes Size and Read count bytes, so a partial last record shows.
  dos::RecordFile file(1);
  int rc = file.OpenRead(path);
  if (rc != dos::kOk) return rc;
  int64_t size = file.Size();
  int64_t whole = size / recordSize_ * recordSize_;
  bytes_->resize(static_cast<size_t>(whole));
  if (whole > 0) file.Read(bytes_->data(), static_cast<uint32_t>(whole));
  file.Close();
  if (whole != size) {
    if (Session* session = Session::Open()) session->NoteDamagedTail(std::string(path));
  }
  return dos::kOk;
}

int RecordImage::LoadToStore(std::string_view path) {
  int rc = Load(path);
  Session* session = Session::Open();
  // Compares pointers: false when nothing is staged or Load had to make a cut copy.
  inPlace_ = session && session->Staged(std::string(path)) == bytes_;
  return rc;
}

std::vector<uint8_t>& RecordImage::Own() {
  // In place the session holds the bytes too; anyone else (an image read before) keeps
  // what it read.
  if (bytes_.use_count() > (inPlace_ ? 2 : 1)) {
    bytes_ = std::make_shared<std::vector<uint8_t>>(*bytes_);
    inPlace_ = false;
  }
  return *bytes_;
}

dos::Fault RecordImage::Store(std::string_view path) const {
  Session* session = Session::Open();
  // Stage declines in a session that only reads or for another directory; the file is then
  // replaced directly.
  if (session && session->Stage(std::string(path), recordSize_, bytes_)) return {};
  const std::vector<uint8_t>& bytes = *bytes_;
  dos::RecordFile file(recordSize_);
  int rc = file.CreateReplacement(path);
  if (rc == dos::kOk && !bytes.empty())
    rc = file.WriteSome(bytes.data(), static_cast<uint32_t>(Count()));
  if (rc == dos::kOk) rc = file.CommitReplacement();
  return {rc, rc == dos::kOk ? "" : std::string(path)};
}

void RecordImage::Insert(size_t i, const uint8_t* record) {
  // record must point outside this image, because Own and the insertion may move the bytes.
  std::vector<uint8_t>& bytes = Own();
  bytes.insert(bytes.begin() + static_cast<ptrdiff_t>(std::min(i, Count()) * recordSize_), record,
               record + recordSize_);
}

void RecordImage::Erase(size_t first, size_t count) {
  // With 5 records, Erase(3, 4) ends at 5 and removes the last two; an empty range returns before
  // Own can copy.
  size_t end = std::min(first + count, Count());
  if (first >= end) return;
  std::vector<uint8_t>& bytes = Own();
  bytes.erase(bytes.begin() + static_cast<ptrdiff_t>(first * recordSize_),
              bytes.begin() + static_cast<ptrdiff_t>(end * recordSize_));
}

void RecordImage::Truncate(size_t count) {
  if (count < Count()) Own().resize(count * recordSize_);
}

size_t RecordCount(std::string_view path, uint32_t recordSize) {
  if (Session* session = Session::Open()) {
    if (std::shared_ptr<std::vector<uint8_t>> staged = session->Staged(std::string(path)))
      return staged->size() / recordSize;
  }
  uint32_t size = 0;
  return dos::GetSize(path, size) == dos::kOk ? size / recordSize : 0;
}

int ForEachRecords(std::string_view path, uint32_t recordSize,
                   const std::function<void(const uint8_t* records, size_t count)>& each) {
  Session* session = Session::Open();
  if (session) {
    if (std::shared_ptr<std::vector<uint8_t>> staged = session->Staged(std::string(path))) {
      if (staged->size() >= recordSize) each(staged->data(), staged->size() / recordSize);
      return dos::kOk;
    }
  }
  dos::RecordFile file(1);
  int rc = file.OpenRead(path);
  if (rc != dos::kOk) return rc;
  const int64_t size = file.Size();
  constexpr size_t kBlockBytes = 64 * 1024;
  // Records of 100 bytes go 655 to a block; one larger than 64 KB still gets a block of its own.
  const size_t perBlock = std::max<size_t>(1, kBlockBytes / recordSize);
  std::vector<uint8_t> block(perBlock * recordSize);
  for (int64_t left = size / recordSize; left > 0;) {
    const size_t count = static_cast<size_t>(std::min<int64_t>(left, perBlock));
    file.Read(block.data(), static_cast<uint32_t>(count * recordSize));
    // The next read overwrites block, so each must copy what it keeps.
    each(block.data(), count);
    left -= static_cast<int64_t>(count);
  }
  file.Close();
  if (session && size % recordSize != 0) session->NoteDamagedTail(std::string(path));
  return dos::kOk;
}

}  // namespace session
