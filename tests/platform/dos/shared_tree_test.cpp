// The DOS view of real trees from outside: folders of archives with long, dotted and
// mixed-case names and multi-volume sets side by side, as users keep them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dos_fixture.h"
#include "platform/dos/files.h"
#include "support/shared_fixtures.h"

namespace {

namespace fs = std::filesystem;

std::string HostBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string DosBytes(const std::string& path) {
  dos::RecordFile file;
  if (file.OpenRead(path) != dos::kOk) return "(not opened)";
  std::string bytes(static_cast<size_t>(file.Size()), '\0');
  file.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
  file.Close();
  return bytes;
}

// NAME or NAME.EXT of up to 8 and 3 of the characters a DOS name may hold.
bool IsShortName(const std::string& name) {
  const std::string_view allowed = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_~!#$%&'()@^{}-";
  size_t dot = name.find('.');
  std::string_view base = std::string_view(name).substr(0, dot);
  std::string_view ext = dot == std::string::npos ? "" : std::string_view(name).substr(dot + 1);
  auto fits = [&](std::string_view part, size_t most) {
    return part.size() <= most && part.find_first_not_of(allowed) == std::string_view::npos;
  };
  return !base.empty() && fits(base, 8) && fits(ext, 3) &&
         (dot == std::string::npos || !ext.empty());
}

// DOS name -> host path of every file of a DOS directory, in listing order.
std::vector<std::pair<std::string, std::string>> Listing(const std::string& dir) {
  std::vector<std::pair<std::string, std::string>> files;
  dos::SearchRec r;
  for (int rc = dos::FindFirst(dir + "\\*.*", dos::kArchive | dos::kReadOnly, r); rc == dos::kOk;
       rc = dos::FindNext(r)) {
    files.emplace_back(r.name, fs::path(dos::HostPath(dir + "\\" + r.name)).lexically_normal());
  }
  return files;
}

using SharedTree = dostest::DosTest;

TEST_F(SharedTree, EveryFileHasAShortNameOfItsOwnWithItsSizeAndBytes) {
  DORVEX_SHARED_FIXTURE_OR_SKIP(archives, "archives");
  // A copy, so that nothing the DOS layer keeps on a tree can touch the shared one.
  fs::copy(archives, tree.Host("ARC"), fs::copy_options::recursive);
  for (const fs::directory_entry& folder : fs::directory_iterator(tree.Host("ARC"))) {
    if (!folder.is_directory()) continue;
    std::set<std::string> hostFiles;
    for (const fs::directory_entry& f : fs::directory_iterator(folder.path())) {
      if (f.is_regular_file()) hostFiles.insert(f.path().lexically_normal().string());
    }
    const std::string dir = dos::DosPathOf(folder.path().string());
    ASSERT_FALSE(dir.empty()) << folder.path();
    const auto listing = Listing(dir);
    EXPECT_FALSE(listing.empty()) << dir;
    std::set<std::string> names, listed;
    for (const auto& [name, host] : listing) {
      SCOPED_TRACE(dir + "\\" + name);
      EXPECT_TRUE(IsShortName(name));
      EXPECT_TRUE(names.insert(name).second) << "listed twice";
      EXPECT_TRUE(listed.insert(host).second) << "two names for " << host;
      EXPECT_EQ(DosBytes(dir + "\\" + name), HostBytes(host));
    }
    EXPECT_EQ(listed, hostFiles) << dir;
    // The names stay the same while the folder keeps its files.
    EXPECT_EQ(Listing(dir), listing) << dir;
  }
}

}  // namespace
