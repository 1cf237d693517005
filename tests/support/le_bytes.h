// Little-endian integers as bytes of a string, for archive headers built by hand.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/bytes.h"

namespace testing_support {

inline std::string Le16(uint16_t v) {
  std::string bytes(2, '\0');
  core::PutU16(reinterpret_cast<uint8_t*>(bytes.data()), v);
  return bytes;
}

inline std::string Le32(uint32_t v) {
  std::string bytes(4, '\0');
  core::PutU32(reinterpret_cast<uint8_t*>(bytes.data()), v);
  return bytes;
}

}  // namespace testing_support
