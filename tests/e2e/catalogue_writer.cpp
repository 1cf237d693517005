// A second program on the catalogue for the end-to-end tests: it enters programs as ZAVI
// does (the lowest free number taken and the program stored in one change), lists the
// stored programs' names with their category totals, or writes a whole catalogue from a
// description, byte by byte at the offsets of the record layouts, without the store. The
// catalogue is the one the DORVEX.CFG of the current directory names.
//   catalogue_writer enter PREFIX COUNT [EXT]   programs PREFIX1 .. PREFIXCOUNT, 100 bytes
//                                               each, in the root (ZIP files unless EXT)
//   catalogue_writer list                       one name a line, then the root's totals:
//                                               "TOTALS count length"
//   catalogue_writer write <DESCRIPTION         the catalogue's files, replaced, from lines
//                                               of tab-separated fields (texts may hold
//                                               \xHH for any byte and \\ for a backslash):
//     disk INDEX NAME TOTAL FREE MEDIUM SERIAL
//     program NUMBER NAME FILE EXT FIRSTDISK DISKCOUNT DESCRIPTION CATEGORY STAMP LENGTH
//             ARCHIVE [FURTHER-DISK ...]        (the further disks become its links)
//     category LEVEL ID COUNT TOTAL NAME       (in the file's order, the root first)
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"
#include "config/config.h"
#include "platform/dos/drives.h"
#include "platform/dos/files.h"

namespace {

int Enter(const std::string& prefix, int count, const std::string& extension) {
  category_tree::EnsureCategoryFile();  // the root, which keeps the totals
  for (int i = 1; i <= count; ++i) {
    records::CatalogueChange change;
    records::ProgramRecord p;
    p.number = records::NextProgramNumber();
    p.name = prefix + std::to_string(i);
    p.fileName = p.name.substr(0, 8);
    p.extension = extension;
    p.firstDisk = 1;
    p.category = 0;
    p.length = 100;
    records::InsertProgramRecord(p);
    if (dos::Fault fault = change.Commit()) {
      std::fprintf(stderr, "not stored: DOS error %d on %s\n", fault.code, fault.path.c_str());
      return 1;
    }
  }
  return 0;
}

int List() {
  for (const records::ProgramRecord& p : records::ReadProgramRecords())
    std::printf("%s\n", p.name.c_str());
  const category_tree::CategoryList root = category_tree::CategoryEntries(0);
  std::printf("TOTALS %d %d\n", root.current.programCount, root.current.totalLength);
  return 0;
}

// ---- write: the record layouts, each field at its offset ------------------------------

using Bytes = std::vector<uint8_t>;

void PutInt(Bytes& record, size_t at, int64_t value, int size) {
  for (int i = 0; i < size; ++i) record[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A length-prefixed string of the capacity: the count byte, then the bytes.
void PutText(Bytes& record, size_t at, const std::string& text, size_t capacity) {
  const size_t n = std::min(text.size(), capacity);
  record[at] = static_cast<uint8_t>(n);
  for (size_t i = 0; i < n; ++i) record[at + 1 + i] = static_cast<uint8_t>(text[i]);
}

std::string Unescaped(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 1 < field.size() && field[i + 1] == '\\') {
      out += '\\';
      ++i;
    } else if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] == 'x') {
      out += static_cast<char>(std::stoi(field.substr(i + 2, 2), nullptr, 16));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, '\t');) fields.push_back(Unescaped(field));
  return fields;
}

int64_t Number(const std::string& text) {
  return std::stoll(text, nullptr, 0);
}

struct Files {
  Bytes disks, programs, linkIndex, links, categories;
};

// Where each field of a description line goes in its record: a number of size bytes, or,
// with size 0, a text of the capacity.
struct Field {
  size_t column, at;
  int size;
  size_t capacity = 0;
};
constexpr Field kDiskFields[] = {{2, 0, 0, 30}, {1, 31, 4}, {3, 35, 4},
                                 {4, 39, 4},    {5, 43, 1}, {6, 44, 4}};
constexpr Field kProgramFields[] = {{2, 0, 0, 30}, {3, 31, 0, 8},  {4, 40, 0, 3}, {5, 44, 4},
                                    {6, 48, 1},    {7, 49, 0, 40}, {8, 90, 2},    {9, 92, 4},
                                    {10, 96, 4},   {1, 100, 4},    {11, 104, 4}};
constexpr Field kCategoryFields[] = {{1, 0, 1}, {2, 1, 2}, {3, 3, 4}, {4, 7, 4}, {5, 11, 0, 30}};

template <size_t N>
void AddRecord(Bytes& file, size_t bytes, const Field (&fields)[N],
               const std::vector<std::string>& f) {
  Bytes r(bytes, 0);
  for (const Field& field : fields) {
    if (field.size == 0) {
      PutText(r, field.at, f[field.column], field.capacity);
    } else {
      PutInt(r, field.at, Number(f[field.column]), field.size);
    }
  }
  file.insert(file.end(), r.begin(), r.end());
}

// A program with further disks gets its link index record and its block of links.
void AddProgram(Files& files, const std::vector<std::string>& f) {
  AddRecord(files.programs, 108, kProgramFields, f);
  if (f.size() <= 12) return;
  Bytes index(9, 0);
  PutInt(index, 0, Number(f[1]), 4);
  PutInt(index, 4, static_cast<int64_t>(files.links.size() / 4), 4);
  PutInt(index, 8, static_cast<int64_t>(f.size() - 12), 1);
  files.linkIndex.insert(files.linkIndex.end(), index.begin(), index.end());
  for (size_t i = 12; i < f.size(); ++i) {
    Bytes link(4, 0);
    PutInt(link, 0, Number(f[i]), 4);
    files.links.insert(files.links.end(), link.begin(), link.end());
  }
}

bool WriteFile(const char* extension, const Bytes& bytes) {
  dos::RecordFile file(1);
  if (file.Create(config::CatalogueFilePath(extension)) != 0) return false;
  if (!bytes.empty()) file.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
  file.Close();
  return true;
}

int Write() {
  Files files;
  for (std::string line; std::getline(std::cin, line);) {
    const std::vector<std::string> f = Fields(line);
    if (f.empty()) continue;
    if (f[0] == "disk" && f.size() == 7) {
      AddRecord(files.disks, 48, kDiskFields, f);
    } else if (f[0] == "program" && f.size() >= 12) {
      AddProgram(files, f);
    } else if (f[0] == "category" && f.size() == 6) {
      AddRecord(files.categories, 42, kCategoryFields, f);
    } else {
      std::fprintf(stderr, "catalogue_writer: not a record: %s\n", line.c_str());
      return 2;
    }
  }
  const bool written = WriteFile(".CSD", files.disks) && WriteFile(".CSP", files.programs) &&
                       WriteFile(".CSI", files.linkIndex) && WriteFile(".CSL", files.links) &&
                       WriteFile(".CSV", files.categories);
  return written ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  dos::InitDrives();
  if (!config::LoadConfig()) return 2;
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "enter" && (argc == 4 || argc == 5)) {
    return Enter(argv[2], std::atoi(argv[3]), argc == 5 ? argv[4] : "ZIP");
  }
  if (mode == "list") return List();
  if (mode == "write") return Write();
  std::fprintf(stderr, "usage: catalogue_writer enter PREFIX COUNT [EXT] | list | write\n");
  return 2;
}
