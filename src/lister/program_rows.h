// The texts the program list shows of a program: its row in each of the three column
// layouts, the lines of its details box and the row of each disk that holds it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "catalogue/records/records.h"
#include "lister/print_pages.h"

namespace lister {

inline constexpr int kLayouts = 3;
inline constexpr int kStartLayout = 2;                            // the list's layout when it opens
inline constexpr const char* kDiskNotEntered = "<Nije upisana>";  // a disk not catalogued

// The column header of a layout (1 to 3) and a program's row in it, its columns parted by
// bar.
std::string ProgramHeader(int layout);
std::string ProgramRow(const records::ProgramRecord& program, int layout, char bar = kScreenBar);

// "BROJ PROGRAMA: n, DUZINA: l By", the totals of the list's status line and its printout.
std::string ProgramTotalText(int64_t count, int64_t length);

// The list as printed: each row in the layout with | for its bars, padded to the layout's
// width, then the index and the name of the program's first disk (disks in ascending
// index, as the store keeps them).
PrintedList ProgramPrintout(const std::vector<records::ProgramRecord>& entries, int layout,
                            const std::vector<records::DiskRecord>& disks,
                            const std::string& catalogue, const std::string& date);
// The same of count programs, the i-th given by program(i), which need not outlive the
// next call.
PrintedList ProgramPrintout(size_t count,
                            const std::function<const records::ProgramRecord&(size_t)>& program,
                            int layout, const std::vector<records::DiskRecord>& disks,
                            const std::string& catalogue, const std::string& date);

// The details box: label and value on each line, in the box's order.
std::vector<std::string> ProgramDetails(const records::ProgramRecord& program);

// The disks box: its header and the row of one disk.
std::string DiskBoxHeader();
std::string DiskRow(const records::DiskRecord& disk);

}  // namespace lister
