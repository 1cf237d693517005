// Field access inside a record buffer, as every catalogue file stores its records:
// little-endian integers and length-prefixed strings (a count byte, then the capacity's
// worth of character bytes of which only the first count are significant).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace rec {

inline uint8_t GetU8(const uint8_t* p) {
  return p[0];
}
inline uint16_t GetU16(const uint8_t* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline uint32_t GetU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline int16_t GetI16(const uint8_t* p) {
  return static_cast<int16_t>(GetU16(p));
}
inline int32_t GetI32(const uint8_t* p) {
  return static_cast<int32_t>(GetU32(p));
}

inline void PutU8(uint8_t* p, uint8_t v) {
  p[0] = v;
}
inline void PutU16(uint8_t* p, uint16_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutU32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline void PutI16(uint8_t* p, int16_t v) {
  PutU16(p, static_cast<uint16_t>(v));
}
inline void PutI32(uint8_t* p, int32_t v) {
  PutU32(p, static_cast<uint32_t>(v));
}

// A string field of the given capacity occupies capacity + 1 bytes. A count byte larger
// than the capacity (a damaged record) is bounded by the capacity.
inline std::string GetString(const uint8_t* p, size_t capacity) {
  size_t count = std::min<size_t>(p[0], capacity);
  return std::string(reinterpret_cast<const char*>(p + 1), count);
}
// Cuts the text to the capacity and stores zeros after the significant characters.
inline void PutString(uint8_t* p, size_t capacity, std::string_view text) {
  size_t count = std::min(text.size(), capacity);
  p[0] = static_cast<uint8_t>(count);
  std::memcpy(p + 1, text.data(), count);
  std::memset(p + 1 + count, 0, capacity - count);
}

}  // namespace rec
