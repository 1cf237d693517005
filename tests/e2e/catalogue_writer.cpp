// A second program on the catalogue for the end-to-end tests: it enters programs as ZAVI
// does (the lowest free number taken and the program stored in one change), or lists the
// stored programs' names with their category totals. The catalogue is the one the
// DORVEX.CFG of the current directory names.
//   catalogue_writer enter PREFIX COUNT [EXT]   programs PREFIX1 .. PREFIXCOUNT, 100 bytes
//                                               each, in the root (ZIP files unless EXT)
//   catalogue_writer list                       one name a line, then the root's totals:
//                                               "TOTALS count length"
#include <cstdio>
#include <cstdlib>
#include <string>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"
#include "config/config.h"
#include "platform/dos/drives.h"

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

}  // namespace

int main(int argc, char** argv) {
  dos::InitDrives();
  if (!config::LoadConfig()) return 2;
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "enter" && (argc == 4 || argc == 5)) {
    return Enter(argv[2], std::atoi(argv[3]), argc == 5 ? argv[4] : "ZIP");
  }
  if (mode == "list") return List();
  std::fprintf(stderr, "usage: catalogue_writer enter PREFIX COUNT [EXT] | list\n");
  return 2;
}
