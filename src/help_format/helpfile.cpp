/*
 * Converts index records and codes between little-endian file bytes and values in memory. Reading
 * and writing share the same field offsets, so both follow a changed layout. Appending grows the
 * caller's buffer behind what it already holds.
 */
#include "help_format/helpfile.h"

namespace help_format {

IndexRecord ParseIndexRecord(std::span<const uint8_t, kIndexRecordSize> bytes) {
  const uint8_t* p = bytes.data();
  return {core::GetU16(p + kIndexTopicAt), core::GetU32(p + kIndexStartAt),
          core::GetU32(p + kIndexCodesAt), core::GetU16(p + kIndexLengthAt)};
}

void AppendIndexRecord(std::vector<uint8_t>& out, const IndexRecord& record) {
  out.resize(out.size() + kIndexRecordSize);
  // Taken after the resize, which may move the buffer.
  uint8_t* p = out.data() + out.size() - kIndexRecordSize;
  core::PutU16(p + kIndexTopicAt, record.topic);
  core::PutU32(p + kIndexStartAt, record.start);
  core::PutU32(p + kIndexCodesAt, record.codes);
  core::PutU16(p + kIndexLengthAt, record.length);
}

std::vector<uint16_t> ParseCodes(std::span<const uint8_t> bytes) {
  std::vector<uint16_t> codes(bytes.size() / kCodeSize);
  for (size_t i = 0; i < codes.size(); ++i) codes[i] = core::GetU16(bytes.data() + i * kCodeSize);
  return codes;
}

void AppendCodes(std::vector<uint8_t>& out, std::span<const uint16_t> codes) {
  // The old size is where the new codes begin, as a byte offset that stays valid when the buffer
  // moves.
  size_t at = out.size();
  out.resize(at + codes.size() * kCodeSize);
  for (uint16_t c : codes) {
    core::PutU16(out.data() + at, c);
    at += kCodeSize;
  }
}

}  // namespace help_format
