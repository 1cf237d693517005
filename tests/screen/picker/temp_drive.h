// A DOS drive over a fresh host directory for one test: files and directories are made
// on the host, attributes and stamps set through the DOS services. The current drive and
// directory are put back when it goes.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/dos/drives.h"

class TempDrive {
 public:
  explicit TempDrive(char letter = 'T', std::optional<std::string> label = std::nullopt)
      : letter_(letter), home_(dos::CurrentDir()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "dorvex-test-XXXXXX").string();
    host_ = mkdtemp(pattern.data());
    dos::DriveSpec mapping;
    mapping.hostRoot = host_;
    mapping.label = std::move(label);
    dos::MapDrive(letter, mapping);
  }
  ~TempDrive() {
    if (!home_.empty()) dos::ChangeDir(home_);
    dos::UnmapDrive(letter_);
    std::filesystem::remove_all(host_);
  }
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  // The DOS path of a path below the root ("" for the root itself).
  std::string Dos(std::string_view below = "") const {
    return std::string(1, letter_) + ":\\" + std::string(below);
  }
  std::string Host(std::string_view below) const {
    std::string path = host_ + "/" + std::string(below);
    for (char& c : path) {
      if (c == '\\') c = '/';
    }
    return path;
  }

  void File(std::string_view below, std::string_view content = "") const {
    std::ofstream(Host(below), std::ios::binary) << content;
  }
  void Dir(std::string_view below) const { std::filesystem::create_directories(Host(below)); }
  void Attr(std::string_view below, uint8_t attr) const { dos::SetAttr(Dos(below), attr); }
  void Stamp(std::string_view below, uint32_t stamp) const { dos::SetStamp(Dos(below), stamp); }

 private:
  char letter_;
  std::string home_;
  std::string host_;
};
