// A FAT or ISO 9660 image holding one file under a long name, made by the host's own tools
// (mkfs.fat and mcopy, xorriso with Rock Ridge and Joliet) and mapped as a drive: a file
// whose real name differs from its DOS name and which no child program can open.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "platform/dos/files.h"
#include "support/host_tools.h"
#include "support/test_medium.h"

namespace testing_support {

class NamedImage {
 public:
  NamedImage(MediumKind kind, char letter, const std::string& name, const std::string& bytes)
      : letter_(letter) {
    std::string pattern = (std::filesystem::temp_directory_path() / "dvXXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
    dir_ = pattern;
    std::filesystem::create_directory(dir_ + "/src");
    std::ofstream(dir_ + "/src/" + name, std::ios::binary) << bytes;
    image_ = dir_ + (kind == MediumKind::kFatImage ? "/disk.img" : "/disc.iso");
    std::string made =
        kind == MediumKind::kFatImage
            ? "mkfs.fat -C " + image_ + " 1440 >/dev/null && MTOOLS_SKIP_CHECK=1 mcopy -i " +
                  image_ + " " + Quoted(dir_ + "/src/" + name) + " " + Quoted("::" + name)
            : "xorriso -as mkisofs -quiet -R -J -o " + image_ + " " + dir_ + "/src 2>/dev/null";
    if (std::system(made.c_str()) != 0) throw std::runtime_error("image not made: " + made);
    dos::DriveMapping facts;
    facts.hostRoot = image_;
    dos::MapDrive(letter_, facts);
  }
  ~NamedImage() {
    dos::UnmapDrive(letter_);
    std::filesystem::remove_all(dir_);
  }
  NamedImage(const NamedImage&) = delete;
  NamedImage& operator=(const NamedImage&) = delete;

  std::string Root() const { return std::string(1, letter_) + ":\\"; }
  // The file's DOS name, as a search of the root finds it.
  std::string DosName() const {
    dos::SearchRec rec;
    return dos::FindFirst(Root() + "*.*", 0, rec) == dos::kOk ? rec.name : std::string();
  }
  // The file's bytes as the drive reads them.
  std::string Bytes() const {
    dos::RecordFile file(1);
    if (file.OpenRead(Root() + DosName()) != dos::kOk) return {};
    std::string bytes(static_cast<size_t>(file.Size()), '\0');
    if (!bytes.empty()) file.Read(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return bytes;
  }
  // Unmaps a FAT image, so that it is written whole, and runs fsck.fat over it: true when
  // it finds nothing to mend. The drive is gone after.
  bool UnmappedImageClean() const {
    dos::UnmapDrive(letter_);
    return std::system(("fsck.fat -n '" + image_ + "' >/dev/null 2>&1").c_str()) == 0;
  }

 private:
  static std::string Quoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
  }

  char letter_;
  std::string dir_, image_;
};

}  // namespace testing_support
