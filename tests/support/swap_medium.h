// Another disk put into an image drive during a run, the ways a user does it: the image
// file replaced by another (a new inode), or the other disk's bytes written over it in
// place (the same inode, as a real device's medium changes under the same device node).
// And the diskettes to swap: 1.44M FAT images made with mkfs.fat and filled with mcopy.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/file_bytes.h"

namespace testing_support {

enum class SwapWay { kRenamedOver, kCopiedOver, kWrittenInPlace };

struct SwapWayName {
  template <class Info>
  std::string operator()(const Info& info) const {
    switch (info.param) {
      case SwapWay::kRenamedOver:
        return "RenamedOver";
      case SwapWay::kCopiedOver:
        return "CopiedOver";
      default:
        return "WrittenInPlace";
    }
  }
};

inline void Shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

// Puts the disk of image other where image is (image may be a block device for
// kWrittenInPlace).
inline void SwapMedium(const std::string& image, const std::string& other, SwapWay way) {
  switch (way) {
    case SwapWay::kRenamedOver:
      Shell("cp '" + other + "' '" + image + ".new' && mv '" + image + ".new' '" + image + "'");
      break;
    case SwapWay::kCopiedOver:
      Shell("cp '" + other + "' '" + image + "'");
      break;
    case SwapWay::kWrittenInPlace:
      Shell("dd if='" + other + "' of='" + image + "' conv=notrunc,fsync status=none");
      break;
  }
}

// Puts a file of these bytes onto the image under name, with mtools.
inline void PutOnDiskette(const std::string& image, const std::string& name,
                          const std::string& bytes) {
  std::string put = image + ".put";
  if (FILE* f = std::fopen(put.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  Shell("MTOOLS_SKIP_CHECK=1 mcopy -o -i '" + image + "' '" + put + "' ::" + name);
  std::remove(put.c_str());
}

// A 1.44M diskette image (label "" for none) holding the files given, name and bytes.
inline void MakeDiskette(const std::string& image, uint32_t serial, const std::string& label,
                         const std::vector<std::pair<std::string, std::string>>& files = {}) {
  char id[16];
  std::snprintf(id, sizeof id, "%08X", serial);
  Shell("mkfs.fat -C -i " + std::string(id) + (label.empty() ? "" : " -n '" + label + "'") + " '" +
        image + "' 1440 >/dev/null");
  for (const auto& [name, bytes] : files) PutOnDiskette(image, name, bytes);
}

// The bytes of a file on the image, read with mtools; empty when it is not there.
inline std::string OnDiskette(const std::string& image, const std::string& name) {
  std::string out = image + ".out";
  std::remove(out.c_str());
  std::string command =
      "MTOOLS_SKIP_CHECK=1 mcopy -n -i '" + image + "' ::" + name + " '" + out + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return {};
  std::string bytes = FileBytes(out);
  std::remove(out.c_str());
  return bytes;
}

// Whether fsck.fat -n finds nothing to mend.
inline bool FsckClean(const std::string& image) {
  return std::system(("fsck.fat -n '" + image + "' >/dev/null 2>&1").c_str()) == 0;
}

// Bytes that no run of a pattern explains, for a large file compared byte for byte.
inline std::string NoiseBytes(size_t size) {
  std::string bytes(size, '\0');
  uint32_t x = 2463534242u;
  for (char& c : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = static_cast<char>(x);
  }
  return bytes;
}

}  // namespace testing_support
