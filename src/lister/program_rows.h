// The texts the program list shows of a program: its row in each of the three column
// layouts, the lines of its details box and the row of each disk that holds it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/records/records.h"

namespace lister {

inline constexpr int kLayouts = 3;

// The column header of a layout (1 to 3) and a program's row in it.
std::string ProgramHeader(int layout);
std::string ProgramRow(const records::ProgramRecord& program, int layout);

// The details box: label and value on each line, in the box's order.
std::vector<std::string> ProgramDetails(const records::ProgramRecord& program);

// The disks box: its header and the row of one disk.
std::string DiskBoxHeader();
std::string DiskRow(const records::DiskRecord& disk);

}  // namespace lister
