/*
 * Makes disk images by running host tools in a shell and reaches the files inside them through the
 * DOS drive layer. WriteFile, ReadFile and Listing take DOS paths, so a test must map the image to
 * a drive letter before calling them.
 */
#include "image_fixture.h"

#include <stdlib.h>

#include <cstdlib>

#include "platform/dos/dos.h"

namespace dostest {

void ImageTest::SetUp() {
  for (const char* tool : {"mkfs.fat", "fsck.fat", "mcopy", "xorriso", "genisoimage"}) {
    // GTEST_SKIP returns from SetUp, so a skipped test never gets as far as the base class's
    // SetUp.
    if (!HaveTool(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  setenv("MTOOLS_SKIP_CHECK", "1", 1);
  DosTest::SetUp();
}

int ImageTest::Sh(const std::string& command) {
  int status = std::system(command.c_str());
  // A command ended by a signal has no exit status and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string ImageTest::MakeFat(const std::string& name, const std::string& mkfsArgs,
                               const std::string& blocks) {
  std::string image = tree.Host(name);
  // mkfs.fat counts in blocks of 1024 bytes, so "1440" makes a 1.44 MB diskette. A failure is
  // recorded, but the path is returned all the same.
  EXPECT_EQ(Sh("mkfs.fat -C " + mkfsArgs + " " + image + " " + blocks + " >/dev/null"), 0);
  return image;
}

std::string ImageTest::Fsck(const std::string& image, int& status) {
  // The shell prints the status behind the tool's own output, since only text comes back. The
  // search runs from the end to find that last mark, and "exit=1" gives 1.
  std::string out = dostest::Run("fsck.fat -n " + image + " 2>&1; echo \"exit=$?\"");
  size_t at = out.rfind("exit=");
  status = at == std::string::npos ? -1 : std::atoi(out.c_str() + at + 5);
  return out;
}

int ImageTest::WriteFile(const std::string& dosPath, const std::string& bytes, bool create) {
  dos::Located where;
  int rc = dos::Locate(dosPath, where);
  if (rc != dos::kOk) return rc;
  std::unique_ptr<dos::DriveFile> file;
  rc = where.drive->Open(where.path, create ? dos::OpenMode::kCreate : dos::OpenMode::kReadWrite,
                         file);
  if (rc != dos::kOk) return rc;
  size_t done = 0;
  rc = file->Write(bytes.data(), bytes.size(), done);
  // The file is closed even after a failed write. The write's error goes first, and the close's
  // own error is reported only if the write went well.
  int closed = file->Close();
  return rc != dos::kOk ? rc : closed;
}

std::string ImageTest::ReadFile(const std::string& dosPath) {
  dos::Located where;
  std::unique_ptr<dos::DriveFile> file;
  if (dos::Locate(dosPath, where) != dos::kOk ||
      where.drive->Open(where.path, dos::OpenMode::kRead, file) != dos::kOk) {
    return "<unreadable>";
  }
  std::string out;
  char buf[8192];
  size_t done = 0;
  while (file->Read(buf, sizeof buf, done) == dos::kOk && done > 0) out.append(buf, done);
  return out;
}

// "NAME attr size" lines in search order.
std::string ImageTest::Listing(const std::string& dosPattern, uint8_t attr) {
  std::string out;
  dos::SearchRec rec;
  for (int rc = dos::FindFirst(dosPattern, attr, rec); rc == dos::kOk; rc = dos::FindNext(rec)) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %02X %u\n", rec.name.c_str(), rec.attr, rec.size);
    out += line;
  }
  return out;
}

}  // namespace dostest
