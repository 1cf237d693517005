/*
 * Gathers the Rock Ridge and zisofs fields of a directory record into one RockFields. ReadFields
 * walks the record's own area first, then each continuation area in turn, with the same result
 * object, so a name split between areas is joined in order. SuspSkip reads the root's SP field,
 * whose skip count callers hand to ReadFields.
 */
#include "platform/dos/iso/system_use.h"

#include <cstring>
#include <vector>

#include "platform/core/bytes.h"
#include "platform/dos/volume_bytes.h"

namespace dos::iso {
namespace {

constexpr size_t kMaxName = 255;

bool Is(const uint8_t* field, const char* signature) {
  return field[0] == static_cast<uint8_t>(signature[0]) &&
         field[1] == static_cast<uint8_t>(signature[1]);
}

struct Continuation {
  uint64_t at = 0;
  size_t bytes = 0;
};

// Reads the fields of one area into out; the continuation it names, if any, in next.
void ReadArea(const uint8_t* area, size_t bytes, RockFields& out, bool& nameTooLong,
              std::optional<Continuation>& next) {
  for (size_t pos = 0; pos + kFieldDataAt <= bytes;) {
    const uint8_t* f = area + pos;
    size_t length = f[kFieldLengthAt];
    // A length under 4 could stall the walk, and one beyond the area would read outside it. Either
    // ends this area only: fields already found stay, and so does a continuation already named.
    if (length < kFieldDataAt || length > bytes - pos || Is(f, "ST")) return;
    pos += length;
    // An NM with any flag other than "continues" adds nothing to the name.
    if (Is(f, "NM") && length >= kNmNameAt && (f[kNmFlagsAt] & ~kNmContinues) == 0) {
      size_t part = length - kNmNameAt;
      // Parts of 200 and 55 bytes just fit; with 56 the flag is set, and it holds through later
      // areas, so that no cut-off name is returned.
      if (out.name.size() + part > kMaxName) nameTooLong = true;
      if (!nameTooLong) out.name.append(reinterpret_cast<const char*>(f + kNmNameAt), part);
    } else if (Is(f, "CE") && length >= kCeLength) {
      uint32_t offset = core::GetU32(f + kCeOffsetAt), size = core::GetU32(f + kCeLengthAt);
      // Keeps the area inside one sector, which also bounds the buffer allocated for it.
      // Subtracting avoids a sum that could wrap.
      if (offset < kCdSector && size <= kCdSector - offset) {
        next = Continuation{uint64_t{core::GetU32(f + kCeBlockAt)} * kCdSector + offset, size};
      }
    } else if (Is(f, "CL") && length >= kClLength) {
      out.childLink = core::GetU32(f + kClBlockAt);
    } else if (Is(f, "RE")) {
      out.relocated = true;
    } else if (Is(f, "ZF") && length >= kZfLength && f[kZfAlgorithmAt] == 'p' &&
               f[kZfAlgorithmAt + 1] == 'z') {
      out.zisofs = ZisofsField{f[kZfHeaderAt], f[kZfBlockLog2At], core::GetU32(f + kZfSizeAt)};
    }
  }
}

}  // namespace

RockFields ReadFields(const uint8_t* area, size_t bytes, uint8_t skip, const ReadAt& read) {
  RockFields out;
  bool nameTooLong = false;
  std::optional<Continuation> next;
  if (skip < bytes) ReadArea(area + skip, bytes - skip, out, nameTooLong, next);
  std::vector<uint8_t> more;
  // The count ends a chain of areas that name each other in a circle. A failed read ends it too,
  // keeping the fields found so far.
  for (int n = 0; next && n < kMaxContinuations; ++n) {
    more.resize(next->bytes);
    if (!read(next->at, more.data(), more.size())) break;
    // Cleared first, or an area without a CE of its own would be read again.
    next.reset();
    ReadArea(more.data(), more.size(), out, nameTooLong, next);
  }
  if (nameTooLong) out.name.clear();
  return out;
}

std::optional<uint8_t> SuspSkip(const uint8_t* area, size_t bytes) {
  if (bytes < kSpLength || !Is(area, "SP") || area[kFieldLengthAt] < kSpLength ||
      area[kSpCheckAt] != 0xBE || area[kSpCheckAt + 1] != 0xEF) {
    return std::nullopt;
  }
  return area[kSpSkipAt];
}

}  // namespace dos::iso
