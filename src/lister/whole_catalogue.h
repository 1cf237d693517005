// The whole catalogue read at once, for what the lister writes out of it rather than shows:
// the lists as text or records, the export and the duplicates. Data only.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/records.h"
#include "lister/program_load.h"

namespace lister {

struct WholeCatalogue {
  std::vector<records::ProgramRecord> programs;           // in file order
  std::vector<records::DiskRecord> disks;                 // in file order (ascending index)
  DiskLinks links;                                        // the further disks of programs
  std::vector<category_tree::CategoryRecord> categories;  // in file order, the root first

  // Builds the look-ups below from the records; Read does so itself.
  void Index();
  const records::DiskRecord* Disk(int32_t index) const;  // nullptr when not catalogued
  // A program's disks: its first disk, then its further ones in link order.
  std::vector<int32_t> DisksOf(const records::ProgramRecord& program) const;
  // The names from the top level down to the category, joined by "/"; empty for the root
  // and for an id that names no category.
  std::string CategoryPath(int32_t id) const;
  int64_t ProgramsOn(int32_t disk) const;  // programs with the disk among their disks

 private:
  std::unordered_map<int32_t, size_t> diskAt_;
  std::unordered_map<int32_t, std::string> categoryPaths_;
  std::unordered_map<int32_t, int64_t> programsOn_;
};

// Every file of the catalogue under one shared hold, so that they agree with each other.
WholeCatalogue ReadWholeCatalogue();

}  // namespace lister
