// The catalogue's files read whole, and the mended ones written back.
#include <algorithm>

#include "catalogue/check/analysis.h"
#include "catalogue/session/recordimage.h"
#include "config/config.h"
#include "platform/dos/dos.h"
#include "platform/dos/files.h"

namespace check {
namespace {

void Read(RawFile& file) {
  // The record size is 1, so Size and Read count bytes and a damaged tail that is no whole record
  // comes in too. A file that does not open is left with present unset and no bytes.
  dos::RecordFile in(1);
  if (in.OpenRead(config::CatalogueFilePath(file.extension)) != dos::kOk) return;
  file.present = true;
  file.bytes.resize(static_cast<size_t>(std::max<int64_t>(in.Size(), 0)));
  if (!file.bytes.empty()) in.Read(file.bytes.data(), static_cast<uint32_t>(file.bytes.size()));
  in.Close();
}

template <class R, class EncodeFn>
void Write(const Mended& mended, const char* extension, uint32_t size,
           const std::vector<R>& records, EncodeFn encode) {
  if (!mended.changed.contains(extension)) return;
  session::RecordImage image(size);
  std::vector<uint8_t> bytes(size);
  // The file is built anew from the whole list in its present order, which is how removed, added
  // and sorted records reach the disk; encode fills the one buffer again for each record.
  for (const R& record : records) {
    encode(record, bytes.data());
    image.Append(bytes.data());
  }
  image.Store(config::CatalogueFilePath(extension));
}

}  // namespace

RawCatalogue ReadCatalogue() {
  RawCatalogue raw;
  for (RawFile* file :
       {&raw.disks, &raw.programs, &raw.links, &raw.linkIndex, &raw.categories, &raw.waiting}) {
    Read(*file);
  }
  return raw;
}

void WriteMended(const Mended& m) {
  // Generic, so that each record type picks its own Encode overload; categories are encoded by
  // category_tree instead.
  auto encode = [](const auto& record, uint8_t* out) { records::Encode(record, out); };
  Write(m, ".CSD", records::kDiskRecordSize, m.disks, encode);
  Write(m, ".CSP", records::kProgramRecordSize, m.programs, encode);
  Write(m, ".CSL", records::kDiskLinkRecordSize, m.links, encode);
  Write(m, ".CSI", records::kLinkIndexRecordSize, m.linkIndex, encode);
  Write(m, ".CSW", records::kWaitingDiskRecordSize, m.waiting, encode);
  Write(m, ".CSV", category_tree::kCategoryRecordSize, m.categories,
        category_tree::EncodeCategoryRecord);
}

}  // namespace check
