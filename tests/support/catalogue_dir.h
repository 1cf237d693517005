// A catalogue on a drive of its own, with the configuration pointing at it: PATH_KATALOGA
// is the drive's root, IME_KATALOGA "TEST".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "platform/dos/dos.h"
#include "support/temp_drive.h"

namespace testcat {

using Bytes = std::vector<uint8_t>;

class CatalogueDir {
 public:
  explicit CatalogueDir(char drive = 'K') : drive_(drive) { Select(); }

  // Points the configuration at this catalogue.
  void Select() const {
    config::Config().PATH_KATALOGA = drive_.Dos();
    config::Config().IME_KATALOGA = "TEST";
  }
  // The catalogue file with the extension (".CSP").
  std::string DosPath(std::string_view extension) const {
    return drive_.Dos("TEST" + std::string(extension));
  }
  std::string HostDir() const { return drive_.Host(); }

  // The file's bytes; nullopt when it does not exist.
  std::optional<Bytes> Read(std::string_view extension) const {
    if (!dos::FileExists(DosPath(extension))) return std::nullopt;
    std::string bytes = drive_.Read(DosPath(extension));
    return Bytes(bytes.begin(), bytes.end());
  }
  void Write(std::string_view extension, const Bytes& bytes) const {
    drive_.File(DosPath(extension), bytes);
  }
  void Remove(std::string_view extension) const { dos::Erase(DosPath(extension)); }

 private:
  testing_support::TempDrive drive_;
};

// The bytes of a file holding the records in order, each encoded by encode.
template <class R, class EncodeFn>
Bytes FileOf(const std::vector<R>& records, uint32_t size, EncodeFn encode) {
  Bytes bytes(records.size() * size);
  for (size_t i = 0; i < records.size(); ++i) encode(records[i], bytes.data() + i * size);
  return bytes;
}

}  // namespace testcat
