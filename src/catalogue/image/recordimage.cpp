#include "catalogue/image/recordimage.h"

#include <algorithm>

#include "platform/core/runtime.h"
#include "platform/dos/dos.h"
#include "platform/dos/files.h"

namespace rec {

int RecordImage::Load(std::string_view path) {
  bytes_.clear();
  dos::RecordFile file(recordSize_);
  int rc = file.OpenRead(path);
  if (rc != dos::kOk) return rc;
  int64_t count = file.Size();
  bytes_.resize(static_cast<size_t>(count) * recordSize_);
  if (count > 0) file.Read(bytes_.data(), static_cast<uint32_t>(count));
  file.Close();
  return dos::kOk;
}

void RecordImage::Store(std::string_view path) const {
  std::string temp = ReplacementPath(path);
  dos::RecordFile file(recordSize_);
  int rc = file.Create(temp);
  if (rc != dos::kOk) rt::RuntimeError(rc);
  if (!bytes_.empty()) file.Write(bytes_.data(), static_cast<uint32_t>(Count()));
  file.Flush();
  file.Close();
  rc = dos::Replace(temp, path);
  if (rc != dos::kOk) rt::RuntimeError(rc);
}

void RecordImage::Insert(size_t i, const uint8_t* record) {
  bytes_.insert(bytes_.begin() + static_cast<ptrdiff_t>(std::min(i, Count()) * recordSize_), record,
                record + recordSize_);
}

void RecordImage::Erase(size_t first, size_t count) {
  size_t end = std::min(first + count, Count());
  if (first >= end) return;
  bytes_.erase(bytes_.begin() + static_cast<ptrdiff_t>(first * recordSize_),
               bytes_.begin() + static_cast<ptrdiff_t>(end * recordSize_));
}

void RecordImage::Truncate(size_t count) {
  if (count < Count()) bytes_.resize(count * recordSize_);
}

std::string ReplacementPath(std::string_view path) {
  std::string temp(path);
  size_t name = temp.find_last_of("\\:");
  name = name == std::string::npos ? 0 : name + 1;
  size_t dot = temp.find('.', name);
  if (dot == std::string::npos) return temp + ".$$$";
  if (dot + 1 < temp.size()) {
    temp[dot + 1] = '$';
  } else {
    temp += "$$$";
  }
  return temp;
}

}  // namespace rec
