// Two programs enter disks and programs into one catalogue at the same time: neither loses
// the other's change, no number is given twice, the totals add up, and neither stops.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <random>
#include <set>
#include <string>

#include "catalogue/category_tree/category_tree.h"
#include "catalogue/records/store.h"
#include "support/catalogue_dir.h"

namespace {

constexpr int kOperations = 300;  // each

// What one program does, step by step; the same seed gives the same steps.
struct Step {
  enum Kind { kDisk, kProgram, kDeleteProgram } kind;
  std::string name;  // of the disk or program entered, or of the program deleted
  int16_t category = 0;
  int32_t length = 0;
};

// The result depends only on the argument, so a child can perform the steps and the parent can
// work out the same list again without any exchange. Names carry the program and the step, such as
// P0-17, and are therefore unique.
std::vector<Step> Steps(int program) {
  std::mt19937 rng(static_cast<uint32_t>(1000 + program));
  std::vector<Step> steps;
  std::vector<std::string> entered;
  for (int i = 0; i < kOperations; ++i) {
    std::string name = "P" + std::to_string(program) + "-" + std::to_string(i);
    int choice = static_cast<int>(rng() % 10);
    // Of ten values, four enter a disk, four a program and two delete one. While no program is
    // entered, a deletion becomes an entry.
    if (choice < 4) {
      steps.push_back({Step::kDisk, name});
    } else if (choice < 8 || entered.empty()) {
      steps.push_back({Step::kProgram, name, static_cast<int16_t>(1 + rng() % 2),
                       static_cast<int32_t>(rng() % 100000)});
      entered.push_back(name);
    } else {
      size_t pick = rng() % entered.size();
      steps.push_back({Step::kDeleteProgram, entered[pick]});
      // Taking the name off the list keeps a program from being deleted twice. The list holds only
      // names of this run, so neither side deletes what the other entered.
      entered.erase(entered.begin() + static_cast<ptrdiff_t>(pick));
    }
  }
  return steps;
}

// A number is taken and used in one change, as the entry screens do.
void Perform(const Step& step) {
  // Open from reading the free number until the commit. Otherwise the other process could be given
  // the same number in between.
  records::CatalogueChange change;
  if (step.kind == Step::kDisk) {
    records::InsertDiskRecord({step.name, records::NextDiskIndex(), 1457664, 1000, 2, 0});
  } else if (step.kind == Step::kProgram) {
    records::ProgramRecord program;
    program.name = step.name;
    program.number = records::NextProgramNumber();
    program.category = step.category;
    program.length = step.length;
    records::InsertProgramRecord(program);
  } else {
    // The deletion goes by name, because the number a program received depends on how the two
    // processes interleaved.
    for (const records::ProgramRecord& p : records::ReadProgramRecords()) {
      if (p.name == step.name) records::DeleteProgram(p.number);
    }
  }
  // A failed commit ends the child with status 4, which the parent sees as a failure.
  if (change.Commit()) _exit(4);
}

TEST(TwoPrograms, EnteringAtOnceLosesNothing) {
  testcat::CatalogueDir dir;
  category_tree::EnsureCategoryFile();
  category_tree::AddCategory("IGRE", 0);
  category_tree::AddCategory("ALATI", 0);

  std::vector<pid_t> children;
  for (int program = 0; program < 2; ++program) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (const Step& step : Steps(program)) Perform(step);
      // Ends the child without running destructors, so it neither goes on into the parent's checks
      // nor tears down the directory object that both processes hold.
      _exit(0);
    }
    children.push_back(child);
  }
  // Both children must have ended before the files are read, or the comparison would see a
  // half-finished run.
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }

  std::multiset<std::string> disks, programs;
  std::map<int16_t, std::pair<int32_t, int64_t>> totals;  // category: count, length
  for (int program = 0; program < 2; ++program) {
    for (const Step& step : Steps(program)) {
      if (step.kind == Step::kDisk) disks.insert(step.name);
      if (step.kind == Step::kProgram) programs.insert(step.name);
      // Names are unique, so this erases exactly the one entry.
      if (step.kind == Step::kDeleteProgram) programs.erase(step.name);
    }
  }
  std::multiset<std::string> storedDisks, storedPrograms;
  std::set<int32_t> indexes, numbers;
  for (const records::DiskRecord& d : records::ReadDiskRecords()) {
    storedDisks.insert(d.name);
    EXPECT_TRUE(indexes.insert(d.index).second) << "disk index " << d.index << " twice";
  }
  for (const records::ProgramRecord& p : records::ReadProgramRecords()) {
    storedPrograms.insert(p.name);
    EXPECT_TRUE(numbers.insert(p.number).second) << "program number " << p.number << " twice";
    totals[p.category].first += 1;
    totals[p.category].second += p.length;
  }
  EXPECT_EQ(storedDisks, disks);
  EXPECT_EQ(storedPrograms, programs);
  // These are the two categories the steps draw from. Their stored totals must equal the sums over
  // the stored programs, so an adjustment lost between the processes shows up here.
  for (int16_t id : {1, 2}) {
    int record = category_tree::CategoryRecordNumber(static_cast<uint16_t>(id));
    ASSERT_GT(record, 0);
    category_tree::CategoryList list = category_tree::CategoryEntries(record);
    EXPECT_EQ(list.current.programCount, totals[id].first) << "category " << id;
    EXPECT_EQ(list.current.totalLength, totals[id].second) << "category " << id;
  }
}

}  // namespace
