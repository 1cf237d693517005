// The order in which a commit reaches the disk, which no kill can show: a power loss
// keeps only what was flushed. This executable stands between the program and the C
// library's fsync, fdatasync and rename, recording which file each one touched, so that
// the test sees that every replacement file and the commit record were flushed before
// the first rename, and the record's rename reached the disk before any file's.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/session/session.h"
#include "support/temp_drive.h"

namespace {

struct Call {
  std::string what;  // "sync" or "rename"
  std::string path;  // the file synced, the file renamed
  std::string to;    // the rename's target
};

bool recording = false;
std::vector<Call>& Calls() {
  static std::vector<Call> calls;
  return calls;
}

std::string PathOf(int fd) {
  char link[64], path[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, sizeof path - 1);
  return n < 0 ? std::string() : std::string(path, static_cast<size_t>(n));
}

template <class Fn>
Fn Next(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

int Synced(int fd, int (*next)(int)) {
  if (recording) Calls().push_back({"sync", PathOf(fd), ""});
  return next(fd);
}

}  // namespace

extern "C" int fsync(int fd) {
  static auto next = Next<int (*)(int)>("fsync");
  return Synced(fd, next);
}

extern "C" int fdatasync(int fd) {
  static auto next = Next<int (*)(int)>("fdatasync");
  return Synced(fd, next);
}

extern "C" int rename(const char* from, const char* to) {
  static auto next = Next<int (*)(const char*, const char*)>("rename");
  if (recording) Calls().push_back({"rename", from, to});
  return next(from, to);
}

namespace {

struct Case {
  const char* name;
  std::vector<const char*> extensions;  // the files the change writes
};

class CommitOrder : public ::testing::TestWithParam<Case> {};

TEST_P(CommitOrder, EveryFileIsOnTheDiskBeforeTheFirstRename) {
  testing_support::TempDrive drive('K');
  const std::vector<const char*>& extensions = GetParam().extensions;
  {
    session::Session change(drive.Dos("TEST"), session::Access::kChange);
    for (const char* extension : extensions) {
      std::string bytes = std::string("new content of ") + extension;
      ASSERT_TRUE(change.Stage(drive.Dos(std::string("TEST") + extension), 1,
                               std::make_shared<std::vector<uint8_t>>(bytes.begin(), bytes.end())));
    }
    Calls().clear();
    recording = true;
    dos::Fault fault = change.Commit();
    recording = false;
    ASSERT_FALSE(fault) << fault.path;
  }
  const std::vector<Call> calls = Calls();
  auto synced = [&](const std::filesystem::path& path, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      if (calls[i].what == "sync" && std::filesystem::path(calls[i].path) == path) return true;
    }
    return false;
  };
  std::vector<size_t> renames;
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].what == "rename") renames.push_back(i);
  }
  ASSERT_EQ(renames.size(), extensions.size() == 1 ? 1 : extensions.size() + 1);
  for (size_t at : renames) {
    std::filesystem::path renamed = std::filesystem::weakly_canonical(calls[at].path);
    EXPECT_TRUE(synced(renamed, 0, renames[0]))
        << renamed << " was not flushed before the first rename";
  }
  if (extensions.size() == 1) return;  // one file is replaced in one step anyway
  // The record goes first, and its rename reaches the disk (its directory flushed) before
  // any file is renamed.
  EXPECT_TRUE(calls[renames[0]].to.ends_with("TEST.CSC")) << calls[renames[0]].to;
  EXPECT_TRUE(synced(std::filesystem::canonical(drive.Host("")), renames[0], renames[1]))
      << "the record's rename was not on the disk before the first file's";
}

INSTANTIATE_TEST_SUITE_P(Changes, CommitOrder,
                         ::testing::Values(Case{"OneFile", {".CSP"}},
                                           Case{"ThreeFiles", {".CSD", ".CSP", ".CSV"}}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
