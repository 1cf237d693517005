/*
 * Loads the catalogue's records into memory and answers questions about them from three maps.
 * Index derives the maps from the vectors and must run again after the disks, programs, links or
 * categories change, since the maps don't follow such changes.
 */
#include "lister/whole_catalogue.h"

#include <algorithm>

#include "catalogue/records/store.h"
#include "catalogue/session/session.h"

namespace lister {

void WholeCatalogue::Index() {
  diskAt_.clear();
  // Positions rather than pointers, so the maps stay right when the whole struct is copied or
  // moved. The first of two disks with the same index wins.
  for (size_t i = 0; i < disks.size(); ++i) diskAt_.try_emplace(disks[i].index, i);

  // The outline's path at each depth; top-level categories share level 0 with the root.
  categoryPaths_.clear();
  std::vector<std::string> path;
  for (size_t i = 1; i < categories.size(); ++i) {
    const category_tree::CategoryRecord& c = categories[i];
    // Cuts the path back to the parents of this category. With levels A 0, B 1, C 2, D 1, the path
    // A, B, C shrinks to A and D becomes "A/D". A level deeper than the path goes directly below
    // its last name.
    path.resize(std::min<size_t>(c.level, path.size()));
    std::string joined;
    for (const std::string& name : path) joined += name + "/";
    path.push_back(c.name);
    categoryPaths_.try_emplace(c.id, joined + c.name);
  }

  programsOn_.clear();
  for (const records::ProgramRecord& p : programs) {
    std::vector<int32_t> on = DisksOf(p);
    // A disk linked twice counts the program once: 3, 5, 3 becomes 3, 5.
    std::sort(on.begin(), on.end());
    on.erase(std::unique(on.begin(), on.end()), on.end());
    for (int32_t disk : on) ++programsOn_[disk];
  }
}

const records::DiskRecord* WholeCatalogue::Disk(int32_t index) const {
  auto found = diskAt_.find(index);
  return found == diskAt_.end() ? nullptr : &disks[found->second];
}

std::vector<int32_t> WholeCatalogue::DisksOf(const records::ProgramRecord& program) const {
  std::vector<int32_t> on{program.firstDisk};
  // Links are looked up only for a program that claims several disks.
  if (program.diskCount > 1) {
    for (int32_t further : links.FurtherDisks(program.number)) on.push_back(further);
  }
  return on;
}

std::string WholeCatalogue::CategoryPath(int32_t id) const {
  auto found = categoryPaths_.find(id);
  return found == categoryPaths_.end() ? std::string() : found->second;
}

int64_t WholeCatalogue::ProgramsOn(int32_t disk) const {
  auto found = programsOn_.find(disk);
  return found == programsOn_.end() ? 0 : found->second;
}

WholeCatalogue ReadWholeCatalogue() {
  WholeCatalogue catalogue;
  session::Reading([&] {
    catalogue.programs = records::ReadProgramRecords();
    catalogue.disks = records::ReadDiskRecords();
    catalogue.links = DiskLinks::Read();
    catalogue.categories = category_tree::ReadCategoryRecords();
  });
  catalogue.Index();
  return catalogue;
}

}  // namespace lister
