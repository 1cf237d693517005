/*
 * Gives random access to a zisofs file by uncompressing the blocks a request touches. Read has
 * CheckHeader compare the stored header with the ZF field before any block is used, then calls
 * Load for each block and copies out the wanted part. Load returns at once when the block asked
 * for is the one loaded last, so small reads in sequence do not uncompress it again.
 */
#include "platform/dos/iso/zisofs.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/dos/dos.h"

namespace dos::iso {
namespace {

constexpr uint8_t kLeastBlockLog2 = 15, kMostBlockLog2 = 17;

}  // namespace

int Zisofs::CheckHeader() {
  uint8_t h[kZhBytes];
  // Data too short for a header is a bad file; otherwise the failure is put down to the medium.
  if (!read_(0, h, sizeof h)) return stored_ < kZhBytes ? kReadFailed : kDriveNotReady;
  bool fits = std::memcmp(h + kZhMagicAt, kZisofsMagic, sizeof kZisofsMagic) == 0 &&
              core::GetU32(h + kZhSizeAt) == field_.size && h[kZhWordsAt] == field_.headerWords &&
              h[kZhBlockLog2At] == field_.blockLog2 && field_.headerWords * 4u >= kZhBytes &&
              field_.blockLog2 >= kLeastBlockLog2 && field_.blockLog2 <= kMostBlockLog2;
  if (!fits) return kReadFailed;
  checked_ = true;
  return kOk;
}

int Zisofs::Load(uint64_t block) {
  if (block == loaded_) return kOk;
  const uint64_t blockBytes = uint64_t{1} << field_.blockLog2;
  // With a 16-byte header, block 3 has its pointers at 28 and 32, both read at once.
  uint64_t pointerAt = field_.headerWords * 4u + block * 4;
  uint8_t p[8];
  if (pointerAt + sizeof p > stored_) return kReadFailed;
  if (!read_(pointerAt, p, sizeof p)) return kDriveNotReady;
  uint32_t from = core::GetU32(p), to = core::GetU32(p + 4);
  // The last block may be short: 70000 bytes in blocks of 32768 leave 4464 for block 2. Read asks
  // only for blocks that begin before the end, so the subtraction cannot wrap.
  uLong want = static_cast<uLong>(std::min<uint64_t>(blockBytes, field_.size - block * blockBytes));
  // The compressBound limit keeps a damaged pointer from causing a huge allocation.
  if (from > to || to > stored_ || to - from > compressBound(want)) return kReadFailed;
  block_.assign(want, 0);
  if (to > from) {
    std::vector<uint8_t> packed(to - from);
    if (!read_(from, packed.data(), packed.size())) return kDriveNotReady;
    uLongf made = want;
    if (uncompress(block_.data(), &made, packed.data(), packed.size()) != Z_OK || made != want) {
      loaded_ = UINT64_MAX;
      return kReadFailed;
    }
  }
  loaded_ = block;
  return kOk;
}

int Zisofs::Read(uint64_t pos, uint8_t* out, size_t bytes, size_t& done) {
  done = 0;
  if (!checked_) {
    int rc = CheckHeader();
    if (rc != kOk) return rc;
  }
  while (done < bytes && pos < field_.size) {
    uint64_t block = pos >> field_.blockLog2;
    int rc = Load(block);
    // done still counts the bytes copied from earlier blocks.
    if (rc != kOk) return rc;
    size_t at = static_cast<size_t>(pos - (block << field_.blockLog2));
    size_t n = std::min(bytes - done, block_.size() - at);
    std::memcpy(out + done, block_.data() + at, n);
    done += n;
    pos += n;
  }
  return kOk;
}

}  // namespace dos::iso
