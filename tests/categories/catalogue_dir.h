// A catalogue in a fresh host directory mapped to a drive letter, with the configuration
// pointing at it: PATH_KATALOGA is the drive's root, IME_KATALOGA "TEST".
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "platform/dos/dos.h"
#include "platform/dos/drives.h"

namespace testcat {

using Bytes = std::vector<uint8_t>;

class CatalogueDir {
 public:
  explicit CatalogueDir(char drive = 'K') : drive_(drive) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "dorvex-catalogue-XXXXXX").string();
    host_ = mkdtemp(pattern.data());
    dos::DriveSpec mapping;
    mapping.hostRoot = host_;
    dos::MapDrive(drive_, mapping);
    Select();
  }
  ~CatalogueDir() {
    dos::UnmapDrive(drive_);
    std::error_code ignored;
    std::filesystem::remove_all(host_, ignored);
  }
  CatalogueDir(const CatalogueDir&) = delete;
  CatalogueDir& operator=(const CatalogueDir&) = delete;

  // Points the configuration at this catalogue.
  void Select() const {
    cfg::Config().PATH_KATALOGA = std::string(1, drive_) + ":\\";
    cfg::Config().IME_KATALOGA = "TEST";
  }
  std::string DosPath(std::string_view extension) const {
    return std::string(1, drive_) + ":\\TEST" + std::string(extension);
  }
  std::string HostFile(std::string_view extension) const {
    return dos::HostPath(DosPath(extension));
  }
  const std::string& HostDir() const { return host_; }

  // The file's bytes; nullopt when it does not exist.
  std::optional<Bytes> Read(std::string_view extension) const {
    if (!dos::FileExists(DosPath(extension))) return std::nullopt;
    std::ifstream in(HostFile(extension), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  void Write(std::string_view extension, const Bytes& bytes) const {
    std::ofstream out(HostFile(extension), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  void Remove(std::string_view extension) const { dos::Erase(DosPath(extension)); }

 private:
  char drive_;
  std::string host_;
};

// The bytes of a file holding the records in order, each encoded by encode.
template <class R, class EncodeFn>
Bytes FileOf(const std::vector<R>& records, uint32_t size, EncodeFn encode) {
  Bytes bytes(records.size() * size);
  for (size_t i = 0; i < records.size(); ++i) encode(records[i], bytes.data() + i * size);
  return bytes;
}

}  // namespace testcat
