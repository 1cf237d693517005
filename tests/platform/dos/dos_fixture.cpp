#include "dos_fixture.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace dostest {
namespace {

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  chmod(path, 0700);  // read-only files and directories made by the tests
  return remove(path);
}

}  // namespace

TempTree::TempTree() {
  const char* tmp = std::getenv("TMPDIR");
  // A valid 8.3 name: an alias would hang on the siblings that parallel tests keep
  // creating and removing in the same temporary directory.
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/dtXXXXXX";
  // mkdtemp replaces the X's in place, so pattern then holds the real path.
  if (!mkdtemp(pattern.data())) std::abort();
  root_ = pattern;
}

TempTree::~TempTree() {
  // FTW_DEPTH visits the contents before their directory, which must be empty to be removed;
  // FTW_PHYS keeps the walk from following links out of the tree.
  nftw(root_.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

void TempTree::Write(std::string_view rel, std::string_view content) const {
  std::ofstream out(Host(rel), std::ios::binary);
  out << content;
}

std::string TempTree::Read(std::string_view rel) const {
  std::ifstream in(Host(rel), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void TempTree::MakeDir(std::string_view rel) const {
  mkdir(Host(rel).c_str(), 0755);
}

bool TempTree::Exists(std::string_view rel) const {
  struct stat st {};
  // lstat looks at the entry itself, so a link with a missing target still exists.
  return lstat(Host(rel).c_str(), &st) == 0;
}

dos::DriveMapping Dir(std::string hostRoot) {
  dos::DriveMapping mapping;
  mapping.hostRoot = std::move(hostRoot);
  return mapping;
}

void UnmapAll() {
  for (char c = 'A'; c <= 'Z'; ++c) dos::UnmapDrive(c);
}

void DosTest::SetUp() {
  UnmapAll();
  MapTree('A');
  ASSERT_EQ(dos::ChangeDir("A:\\"), dos::kOk);
}

void DosTest::MapTree(char letter, const dos::DriveMapping& extra) {
  dos::DriveMapping mapping = extra;
  // Set after the copy, so a root given in extra is replaced and only its other settings count.
  mapping.hostRoot = tree.Root();
  dos::MapDrive(letter, mapping);
}

}  // namespace dostest
