// The disk in a drive for the probe, disk entry and label tests: a host directory mapped
// with a label, serial and medium, a 1.44M FAT image made with mkfs.fat, or an ISO 9660
// image made with xorriso (always a CD-ROM, from an empty tree). Files are placed through
// the DOS services, as a program on that drive would make them (not on an ISO image).
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/dos/drives.h"
#include "platform/dos/files.h"
#include "support/host_tools.h"
#include "support/temp_drive.h"

namespace testing_support {

enum class MediumKind { kHostDir, kFatImage, kIsoImage };

inline const char* MediumName(MediumKind kind) {
  switch (kind) {
    case MediumKind::kHostDir:
      return "HostDir";
    case MediumKind::kFatImage:
      return "FatImage";
    default:
      return "IsoImage";
  }
}

// The tool a kind of medium is made with; nullptr for none.
inline const char* MediumTool(MediumKind kind) {
  switch (kind) {
    case MediumKind::kFatImage:
      return "mkfs.fat";
    case MediumKind::kIsoImage:
      return "xorriso";
    default:
      return nullptr;
  }
}

// Names parameterised cases after their medium.
struct MediumCaseName {
  template <class Info>
  std::string operator()(const Info& kind) const {
    return MediumName(kind.param);
  }
};

// The tool a kind of medium needs when the host lacks it; nullptr when it can be made.
inline const char* MissingTool(MediumKind kind) {
  const char* tool = MediumTool(kind);
  return tool && !HaveTool(tool) ? tool : nullptr;
}

// Cases run on each kind of medium; skipped where the host cannot make it. A fixture's own
// SetUp calls this one first and returns when IsSkipped().
class MediaTest : public ::testing::TestWithParam<MediumKind> {
 protected:
  void SetUp() override {
    if (const char* tool = MissingTool(GetParam())) GTEST_SKIP() << tool << " is not installed";
  }
};

class TestMedium {
 public:
  // label as DOS lists it ("MYDISK01.ABC", "" for none); medium as the drive map gives it
  // (a FAT image is always a 1.44M diskette).
  TestMedium(MediumKind kind, char letter, const std::string& label, uint32_t serial, int medium)
      : kind_(kind), letter_(letter) {
    if (kind == MediumKind::kHostDir) {
      dos::DriveMapping facts;
      if (!label.empty()) facts.label = label;
      facts.serial = serial;
      facts.medium = medium;
      dir_ = std::make_unique<TempDrive>(letter, facts);
      return;
    }
    images_ = std::make_unique<TempDrive>('Y');
    if (kind == MediumKind::kIsoImage) {
      images_->Dir("SRC");
      image_ = images_->Host("DISC.ISO");
      std::string cmd = "xorriso -as mkisofs -quiet -V '" + label + "' -o " + image_ + " " +
                        images_->Host("SRC") + " 2>/dev/null";
      if (std::system(cmd.c_str()) != 0) throw std::runtime_error("xorriso failed");
      Map();
      return;
    }
    image_ = images_->Host("DISK.IMG");
    char id[16];
    std::snprintf(id, sizeof id, "%08X", serial);
    std::string name = label.empty() ? "" : " -n '" + Label11(label) + "'";
    std::string cmd = "mkfs.fat -C" + name + " -i " + id + " " + image_ + " 1440 >/dev/null";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("mkfs.fat failed");
    if (label.empty()) Run("MTOOLS_SKIP_CHECK=1 mlabel -c -i " + image_ + " :: 2>&1");
    Map();
  }
  ~TestMedium() {
    if (kind_ != MediumKind::kHostDir) dos::UnmapDrive(letter_);
  }
  TestMedium(const TestMedium&) = delete;
  TestMedium& operator=(const TestMedium&) = delete;

  MediumKind Kind() const { return kind_; }
  char Letter() const { return letter_; }
  const std::string& Image() const { return image_; }
  std::string Dos(std::string_view name = "") const {
    return std::string(1, letter_) + ":\\" + std::string(name);
  }

  void Put(std::string_view name, std::string_view bytes = "", uint8_t attr = dos::kArchive) {
    dos::RecordFile f(1);
    if (f.Create(Dos(name)) != dos::kOk) throw std::runtime_error("cannot create " + Dos(name));
    if (!bytes.empty()) f.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    f.Close();
    if (dos::SetAttr(Dos(name), attr) != dos::kOk) throw std::runtime_error("attr " + Dos(name));
  }
  bool Has(std::string_view name) const { return dos::FileExists(Dos(name)); }
  // Unmaps a FAT image, so that it is written whole, and runs fsck.fat over it: true when
  // it finds nothing to mend, and always for a host directory. The drive is gone after.
  bool UnmappedImageClean() const {
    if (kind_ != MediumKind::kFatImage) return true;
    dos::UnmapDrive(letter_);
    std::string cmd = "fsck.fat -n '" + image_ + "' >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
  }
  uint8_t Attr(std::string_view name) const {
    uint8_t attr = 0xFF;
    dos::GetAttr(Dos(name), attr);
    return attr;
  }

 private:
  void Map() const {
    dos::DriveMapping facts;
    facts.hostRoot = image_;
    dos::MapDrive(letter_, facts);
  }
  // "MYDISK01.ABC" as the 11 characters mkfs.fat takes.
  static std::string Label11(const std::string& label) {
    size_t dot = label.find('.');
    if (dot == std::string::npos) return label;
    std::string base = label.substr(0, dot);
    base.resize(8, ' ');
    return base + label.substr(dot + 1);
  }

  MediumKind kind_;
  char letter_;
  std::unique_ptr<TempDrive> dir_;
  std::unique_ptr<TempDrive> images_;
  std::string image_;
};

}  // namespace testing_support
