// The two help files and the decoded topic text.
//
// KATALOG.NDX: 12-byte records, little-endian, in any order; the first record with the
// wanted topic counts.
//
//   offset  size  field   meaning
//        0     2  topic   topic number (the programs ask for 0..255)
//        2     4  start   position of the topic's first code in KATALOG.HLW, in codes
//                         (byte offset = 2 * start)
//        6     4  codes   number of codes; only the low 16 bits are read
//       10     2  length  size of the decoded text buffer in bytes
//
// KATALOG.HLW: 16-bit little-endian codes, one LZW stream per topic (lzw.h).
//
// Decoded text, positions from 0: for topics above 0 the byte at position 0 is not text;
// the last byte shown is at length - 2. Lines end with CR LF. A link is FEh, the target
// topic in decimal, one space, the visible text (which may span lines) and F0h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/bytes.h"

namespace help_format {

inline constexpr std::string_view kIndexFileName = "KATALOG.NDX";
inline constexpr std::string_view kCodeFileName = "KATALOG.HLW";
inline constexpr uint32_t kIndexRecordSize = 12;
inline constexpr size_t kIndexTopicAt = 0;
inline constexpr size_t kIndexStartAt = 2;
inline constexpr size_t kIndexCodesAt = 6;
inline constexpr size_t kIndexLengthAt = 10;
static_assert(core::FillsRecord(
    kIndexRecordSize,
    {{kIndexTopicAt, 2}, {kIndexStartAt, 4}, {kIndexCodesAt, 4}, {kIndexLengthAt, 2}}));
inline constexpr uint32_t kCodeSize = 2;

inline constexpr uint8_t kLinkStart = 0xFE;
inline constexpr uint8_t kLinkEnd = 0xF0;

struct IndexRecord {
  uint16_t topic = 0;
  uint32_t start = 0;
  uint32_t codes = 0;
  uint16_t length = 0;
};

IndexRecord ParseIndexRecord(std::span<const uint8_t, kIndexRecordSize> bytes);
void AppendIndexRecord(std::vector<uint8_t>& out, const IndexRecord& record);

// Codes from their little-endian bytes (a trailing odd byte is ignored), and back.
std::vector<uint16_t> ParseCodes(std::span<const uint8_t> bytes);
void AppendCodes(std::vector<uint8_t>& out, std::span<const uint16_t> codes);

// Where the shown text of a topic starts.
inline size_t TextStart(int topic) {
  return topic > 0 ? 1 : 0;
}

}  // namespace help_format
