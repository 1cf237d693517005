// Temporary host trees mapped to drive letters, with the DOS machine emptied around each
// test so that no drive or current directory leaks from one test into the next.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "support/host_tools.h"

namespace dostest {

class TempTree {
 public:
  TempTree();
  ~TempTree();
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  const std::string& Root() const { return root_; }
  std::string Host(std::string_view rel) const { return root_ + "/" + std::string(rel); }
  void Write(std::string_view rel, std::string_view content = "x") const;
  std::string Read(std::string_view rel) const;
  void MakeDir(std::string_view rel) const;
  bool Exists(std::string_view rel) const;

 private:
  std::string root_;
};

void UnmapAll();
// A drive on a host directory, nothing else given.
dos::DriveMapping Dir(std::string hostRoot);

// A test with a temporary tree mapped as A: and A: current.
class DosTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override { UnmapAll(); }
  void MapTree(char letter, const dos::DriveMapping& extra = {});

  TempTree tree;
};

// Output of a host command (its stdout).
using testing_support::Run;

}  // namespace dostest
