// A DOS drive over a fresh host directory, for a test or a benchmark. Files and
// directories are made on the host, byte for byte; attributes and stamps are set through
// the DOS services. The current drive and directory are put back when it goes, then the
// drive is unmapped and its tree removed.
//
// A place on the drive is given by its path below the root ("SUB\\X.TXT", "" for the root)
// or by the drive's own DOS path ("C:\\SUB\\X.TXT"). Failures throw, so that a test fails
// where the fixture could not be built.
#pragma once

#include <stdlib.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/drives.h"

namespace testing_support {

class TempDrive {
 public:
  explicit TempDrive(char letter = 'T', std::optional<std::string> label = std::nullopt)
      : TempDrive(letter, dos::DriveMapping{{}, std::move(label), std::nullopt, 0}) {}
  // A drive with the given facts (label, serial, medium); its hostRoot is made here.
  TempDrive(char letter, dos::DriveMapping facts) : letter_(letter), home_(dos::CurrentDir()) {
    // A valid 8.3 name, so that the tree never needs an alias among its siblings.
    std::string pattern = (std::filesystem::temp_directory_path() / "dvXXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary directory");
    root_ = pattern;
    facts.hostRoot = root_;
    dos::MapDrive(letter_, facts);
  }
  ~TempDrive() {
    if (!home_.empty()) dos::ChangeDir(home_);
    dos::UnmapDrive(letter_);
    RemoveTree(root_);
  }
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  std::string Dos(std::string_view path = "") const {
    return std::string(1, letter_) + ":\\" + std::string(Below(path));
  }
  // The host path as the test spells it, for what the test makes itself.
  std::string Host(std::string_view path = "") const {
    std::string host = root_ + "/" + std::string(Below(path));
    for (char& c : host) {
      if (c == '\\') c = '/';
    }
    return host;
  }

  // Makes the drive current, at its root.
  void MakeCurrent() const {
    if (dos::SetCurrentDrive(letter_) != dos::kOk || dos::ChangeDir(Dos()) != dos::kOk) {
      throw std::runtime_error("cannot make " + Dos() + " current");
    }
  }

  void File(std::string_view path, std::string_view bytes = "") const {
    std::ofstream out(Existing(path), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.good()) throw std::runtime_error("cannot write " + Existing(path));
  }
  void File(std::string_view path, const std::vector<uint8_t>& bytes) const {
    File(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  // The file's bytes; empty when it cannot be read.
  std::string Read(std::string_view path) const {
    std::ifstream in(Existing(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The directory and any missing parents.
  void Dir(std::string_view path) const {
    std::error_code error;
    std::filesystem::create_directories(Host(path), error);
    if (error) throw std::runtime_error("cannot make " + Host(path) + ": " + error.message());
  }
  void Attr(std::string_view path, uint8_t attr) const {
    if (dos::SetAttr(Dos(path), attr) != dos::kOk) throw std::runtime_error("attr " + Dos(path));
  }
  void Stamp(std::string_view path, uint32_t stamp) const {
    if (dos::SetStamp(Dos(path), stamp) != dos::kOk) {
      throw std::runtime_error("stamp " + Dos(path));
    }
  }

 private:
  std::string_view Below(std::string_view path) const {
    if (path.size() >= 3 && std::toupper(static_cast<unsigned char>(path[0])) == letter_ &&
        path.substr(1, 2) == ":\\") {
      path.remove_prefix(3);
    }
    return path;
  }
  // The host file the drive shows at the path, whatever its host spelling; the plain
  // host path for one that is not there yet.
  std::string Existing(std::string_view path) const {
    std::string dos = Dos(path);
    bool there = dos::FileExists(dos) || dos::DirExists(dos);
    return there ? dos::HostPath(dos) : Host(path);
  }
  // Read-only entries made by a test are made writable first, so that all of it goes.
  static void RemoveTree(const std::string& root) {
    std::error_code ignored;
    std::filesystem::permissions(root, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    for (auto it = std::filesystem::recursive_directory_iterator(root, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      std::filesystem::permissions(
          it->path(), std::filesystem::perms::owner_all,
          std::filesystem::perm_options::add | std::filesystem::perm_options::nofollow, ignored);
    }
    std::filesystem::remove_all(root, ignored);
  }

  char letter_;
  std::string home_;
  std::string root_;
};

}  // namespace testing_support
