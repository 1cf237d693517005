// zisofs, the transparently compressed files of Linux CDs (mkzftree, xorriso's zisofs
// filter), marked by a ZF field (system_use.h). The file's data as stored opens with a
// header (little-endian):
//   offset size  field
//   0      8     magic 37 E4 53 96 C9 DB D6 07
//   8      4     size of the data uncompressed
//   12     1     header size / 4
//   13     1     log2 of the block size (15 to 17)
//   14     2     reserved
// then, from the header's end, blocks + 1 pointers of 4 bytes: block i is the zlib stream
// from pointer i to pointer i + 1 of the stored data; an empty one stands for zeros. Every
// block but the last holds a whole block size uncompressed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/dos/iso/system_use.h"

namespace dos::iso {

inline constexpr uint8_t kZisofsMagic[8] = {0x37, 0xE4, 0x53, 0x96, 0xC9, 0xDB, 0xD6, 0x07};
inline constexpr size_t kZhMagicAt = 0, kZhSizeAt = 8, kZhWordsAt = 12, kZhBlockLog2At = 13,
                        kZhReservedAt = 14, kZhBytes = 16;
static_assert(core::FillsRecord(
    kZhBytes,
    {{kZhMagicAt, 8}, {kZhSizeAt, 4}, {kZhWordsAt, 1}, {kZhBlockLog2At, 1}, {kZhReservedAt, 2}}));

// Reads bytes of the data as stored; false past its end or on a failed read.
using ReadStored = std::function<bool(uint64_t at, uint8_t* out, size_t bytes)>;

// The uncompressed data of one file, a block at a time.
class Zisofs {
 public:
  Zisofs(ReadStored read, uint64_t storedBytes, const ZisofsField& field)
      : read_(std::move(read)), stored_(storedBytes), field_(field) {}

  uint64_t Size() const { return field_.size; }
  // Up to bytes of the data from pos (done less at its end); kReadFailed for a header,
  // a pointer or a block that does not hold what the ZF field promises, kDriveNotReady
  // when the medium cannot be read.
  int Read(uint64_t pos, uint8_t* out, size_t bytes, size_t& done);

 private:
  int CheckHeader();
  int Load(uint64_t block);

  ReadStored read_;
  uint64_t stored_;
  ZisofsField field_;
  bool checked_ = false;
  uint64_t loaded_ = UINT64_MAX;  // the block in block_
  std::vector<uint8_t> block_;
};

}  // namespace dos::iso
