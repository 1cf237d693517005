#include "help_format/helpfile.h"

#include "platform/core/bytes.h"

namespace help_format {
namespace {

uint16_t Get16(std::span<const uint8_t> b, size_t at) {
  return core::GetU16(b.data() + at);
}
uint32_t Get32(std::span<const uint8_t> b, size_t at) {
  return core::GetU32(b.data() + at);
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

IndexRecord ParseIndexRecord(std::span<const uint8_t, kIndexRecordSize> bytes) {
  return {Get16(bytes, 0), Get32(bytes, 2), Get32(bytes, 6), Get16(bytes, 10)};
}

void AppendIndexRecord(std::vector<uint8_t>& out, const IndexRecord& record) {
  Put16(out, record.topic);
  Put32(out, record.start);
  Put32(out, record.codes);
  Put16(out, record.length);
}

std::vector<uint16_t> ParseCodes(std::span<const uint8_t> bytes) {
  std::vector<uint16_t> codes(bytes.size() / kCodeSize);
  for (size_t i = 0; i < codes.size(); ++i) codes[i] = Get16(bytes, i * kCodeSize);
  return codes;
}

void AppendCodes(std::vector<uint8_t>& out, std::span<const uint16_t> codes) {
  for (uint16_t c : codes) Put16(out, c);
}

}  // namespace help_format
