/*
 * Checks how copies are gathered into groups, and how the programs of a catalogue become copies in
 * the first place. FindDuplicates gets hand-made copies and must return a group only for one name
 * and one length found on at least two different disks. ProgramCopies is tested apart from it, on
 * a catalogue filled in memory.
 */
#include "lister/duplicates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

lister::Copy CopyOf(std::string name, int32_t length, int32_t disk, int32_t program) {
  return {std::move(name), length, {disk}, program, "P" + std::to_string(program)};
}

std::vector<size_t> Sizes(const std::vector<lister::DuplicateGroup>& groups) {
  std::vector<size_t> sizes;
  for (const auto& g : groups) sizes.push_back(g.copies.size());
  return sizes;
}

TEST(Duplicates, ThreeCopiesOnThreeDisksAreOneGroupOfThree) {
  // The names differ in case and the disks come as 3, 1, 2: case must not split the group, and its
  // copies are returned by disk.
  const auto groups =
      lister::FindDuplicates({CopyOf("DOOM.ZIP", 100, 3, 1), CopyOf("doom.zip", 100, 1, 2),
                              CopyOf("DOOM.ZIP", 100, 2, 3)});
  ASSERT_EQ(Sizes(groups), (std::vector<size_t>{3}));
  EXPECT_EQ(groups[0].name, "doom.zip");  // the copy on the first disk names the group
  EXPECT_EQ(groups[0].length, 100);
  std::vector<int32_t> disks;
  for (const lister::Copy& c : groups[0].copies) disks.push_back(c.disks.front());
  EXPECT_EQ(disks, (std::vector<int32_t>{1, 2, 3}));
}

TEST(Duplicates, OnlyOneNameAndLengthOnSeveralDisks) {
  struct Case {
    const char* what;
    std::vector<lister::Copy> copies;
    std::vector<size_t> sizes;
  } cases[] = {
      {"one copy", {CopyOf("A.COM", 1, 1, 1)}, {}},
      {"twice on one disk", {CopyOf("A.COM", 1, 4, 1), CopyOf("A.COM", 1, 4, 2)}, {}},
      {"two lengths", {CopyOf("A.COM", 1, 1, 1), CopyOf("A.COM", 2, 2, 2)}, {}},
      {"two names", {CopyOf("A.COM", 1, 1, 1), CopyOf("B.COM", 1, 2, 2)}, {}},
      {"a second disk joins a pair on one disk",
       {CopyOf("A.COM", 1, 4, 1), CopyOf("A.COM", 1, 4, 2), CopyOf("A.COM", 1, 5, 3)},
       {3}},
      {"two groups, by name",
       {CopyOf("Z.ZIP", 1, 1, 1), CopyOf("A.COM", 1, 1, 2), CopyOf("Z.ZIP", 1, 2, 3),
        CopyOf("A.COM", 1, 3, 4), CopyOf("A.COM", 1, 2, 5)},
       {3, 2}},
  };
  // A size counts copies, not disks: A.COM on disks 4, 4 and 5 gives 3, while 4 and 4 alone give
  // no group. In the last case A.COM has three copies and Z.ZIP two, hence 3 before 2 although
  // Z.ZIP is given first.
  for (const Case& c : cases) EXPECT_EQ(Sizes(lister::FindDuplicates(c.copies)), c.sizes) << c.what;
}

// A program's copy goes by its file's name, or by its own name when it has no file.
TEST(Duplicates, ProgramsAreCopiesByTheirFileName) {
  lister::WholeCatalogue catalogue;
  records::ProgramRecord file, tree;
  file.number = 1;
  file.name = "Lister za tekst";
  file.fileName = "LIST";
  file.extension = "COM";
  file.firstDisk = 2;
  tree.number = 2;
  tree.name = "WIN311";
  tree.firstDisk = 1;
  catalogue.programs = {file, tree};
  catalogue.Index();
  const std::vector<lister::Copy> copies = lister::ProgramCopies(catalogue);
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0].name, "LIST.COM");
  EXPECT_EQ(copies[0].programName, "Lister za tekst");
  EXPECT_EQ(copies[1].name, "WIN311");
}

}  // namespace
