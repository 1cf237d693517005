// The System Use area of an ISO 9660 directory record (SUSP) with the Rock Ridge fields
// and the zisofs field kept in it. A field is its two-letter signature, its length (byte
// 2, the signature included) and version (byte 3), then its data; numbers of both byte
// orders are read in their little-endian half:
//   field length data
//   SP    7      check bytes BE EF, then the bytes every other record's area skips first
//                (only at the start of the root directory's own record)
//   CE    28     the area goes on elsewhere: block (4), offset in it (12), length (20)
//   ST    4      the fields end here
//   NM    5+     flags (01 the name goes on in the next NM, 02 ".", 04 ".."), a part
//                of the entry's name
//   CL    12     child link: the block of a directory moved elsewhere to keep the tree
//                shallow, listed here in its place
//   RE    4      this directory was moved here; it is listed where its CL names it
//   ZF    16     "pz", header size / 4, log2 of the block size, size before compression
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace dos::iso {

inline constexpr size_t kFieldLengthAt = 2, kFieldDataAt = 4;
inline constexpr size_t kSpCheckAt = 4, kSpSkipAt = 6, kSpLength = 7;
inline constexpr size_t kCeBlockAt = 4, kCeOffsetAt = 12, kCeLengthAt = 20, kCeLength = 28;
inline constexpr size_t kNmFlagsAt = 4, kNmNameAt = 5;
inline constexpr size_t kClBlockAt = 4, kClLength = 12;
inline constexpr size_t kZfAlgorithmAt = 4, kZfHeaderAt = 6, kZfBlockLog2At = 7, kZfSizeAt = 8,
                        kZfLength = 16;
inline constexpr uint8_t kNmContinues = 0x01;

struct ZisofsField {
  uint8_t headerWords = 0;  // header size / 4
  uint8_t blockLog2 = 0;
  uint32_t size = 0;  // of the data uncompressed
};

struct RockFields {
  std::string name;  // the whole NM name; empty when there is none
  std::optional<uint32_t> childLink;
  bool relocated = false;
  std::optional<ZisofsField> zisofs;
};

// Reads bytes of the medium at an offset; false past its end or on a failed read.
using ReadAt = std::function<bool(uint64_t at, uint8_t* out, size_t bytes)>;

// A continuation area lies within one block; a record follows at most this many.
inline constexpr int kMaxContinuations = 32;

// The fields of one record's area (skip: the bytes SP said to skip) and of the
// continuation areas it names, read through read. A name longer than a name can be
// (255 bytes) is none.
RockFields ReadFields(const uint8_t* area, size_t bytes, uint8_t skip, const ReadAt& read);

// The skip of the SP field that opens the area of the root directory's own record:
// nullopt when the disc uses no System Use fields.
std::optional<uint8_t> SuspSkip(const uint8_t* area, size_t bytes);

}  // namespace dos::iso
