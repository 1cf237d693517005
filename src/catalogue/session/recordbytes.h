// Field access inside a record buffer, as every catalogue file stores its records:
// little-endian integers (platform/core/bytes.h) and length-prefixed strings (a count byte, then
// the capacity's worth of character bytes of which only the first count are significant).
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/core/bytes.h"

namespace session {

using core::GetI16;
using core::GetI32;
using core::GetU16;
using core::GetU32;
using core::GetU8;
using core::PutI16;
using core::PutI32;
using core::PutU16;
using core::PutU32;
using core::PutU8;

// A sum for a signed 32-bit field, taken in 64 bits: kept at the field's limit instead of
// wrapping round to the other sign.
inline int32_t ClampedI32(int64_t sum) {
  return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// A string field of the given capacity occupies capacity + 1 bytes. A count byte larger
// than the capacity (a damaged record) is bounded by the capacity.
inline std::string_view StringAt(const uint8_t* p, size_t capacity) {
  return std::string_view(reinterpret_cast<const char*>(p + 1), std::min<size_t>(p[0], capacity));
}
inline std::string GetString(const uint8_t* p, size_t capacity) {
  return std::string(StringAt(p, capacity));
}
// Cuts the text to the capacity and stores zeros after the significant characters.
inline void PutString(uint8_t* p, size_t capacity, std::string_view text) {
  size_t count = std::min(text.size(), capacity);
  p[0] = static_cast<uint8_t>(count);
  std::memcpy(p + 1, text.data(), count);
  std::memset(p + 1 + count, 0, capacity - count);
}

// A record's layout is listed once, as a function template over its fields, and serves
// both directions: Fields(Writer{out}, record) stores the record, Fields(Reader{in},
// record) fills it.
struct Writer {
  uint8_t* p;
  void U8(size_t at, uint8_t v) const { PutU8(p + at, v); }
  void U16(size_t at, uint16_t v) const { PutU16(p + at, v); }
  void I16(size_t at, int16_t v) const { PutI16(p + at, v); }
  void U32(size_t at, uint32_t v) const { PutU32(p + at, v); }
  void I32(size_t at, int32_t v) const { PutI32(p + at, v); }
  void Str(size_t at, size_t capacity, const std::string& v) const {
    PutString(p + at, capacity, v);
  }
};

struct Reader {
  const uint8_t* p;
  void U8(size_t at, uint8_t& v) const { v = GetU8(p + at); }
  void U16(size_t at, uint16_t& v) const { v = GetU16(p + at); }
  void I16(size_t at, int16_t& v) const { v = GetI16(p + at); }
  void U32(size_t at, uint32_t& v) const { v = GetU32(p + at); }
  void I32(size_t at, int32_t& v) const { v = GetI32(p + at); }
  // Into the room the string has: a record decoded again and again allocates nothing.
  void Str(size_t at, size_t capacity, std::string& v) const {
    v.assign(StringAt(p + at, capacity));
  }
};

}  // namespace session
