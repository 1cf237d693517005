// The program file (".CSP") read back by its byte offsets, without the store's decoder:
// what a test checks a stored program against.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/records/records.h"
#include "platform/core/bytes.h"

namespace testcat {

inline std::vector<records::ProgramRecord> ProgramsIn(const std::vector<uint8_t>& csp) {
  auto text = [](const uint8_t* p, size_t capacity) {
    return std::string(reinterpret_cast<const char*>(p + 1), std::min<size_t>(p[0], capacity));
  };
  std::vector<records::ProgramRecord> programs;
  for (size_t at = 0; at + 108 <= csp.size(); at += 108) {
    const uint8_t* r = csp.data() + at;
    records::ProgramRecord p;
    p.name = text(r, 30);
    p.fileName = text(r + 31, 8);
    p.extension = text(r + 40, 3);
    p.firstDisk = core::GetI32(r + 44);
    p.diskCount = r[48];
    p.description = text(r + 49, 40);
    p.category = core::GetI16(r + 90);
    p.stamp = core::GetU32(r + 92);
    p.length = core::GetI32(r + 96);
    p.number = core::GetI32(r + 100);
    p.archive = core::GetI32(r + 104);
    programs.push_back(p);
  }
  return programs;
}

}  // namespace testcat
