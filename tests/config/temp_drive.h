// Test support: a DOS drive over a fresh host directory, and environment variables set
// for the life of a test.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/dos.h"
#include "platform/dos/drives.h"

namespace testing_support {

class TempDrive {
 public:
  explicit TempDrive(char letter = 'C') : letter_(letter) {
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string and not
    // a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "dorvex-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    dos::DriveSpec mapping;
    mapping.hostRoot = root_;
    dos::MapDrive(letter_, mapping);
  }
  ~TempDrive() {
    // The letter is unmapped first so that it does not point at a directory being deleted. A
    // failed removal goes into the error code instead of being thrown from the destructor.
    dos::UnmapDrive(letter_);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  // A copy's destructor would unmap the same letter and delete the same directory a second time.
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  // Makes the drive current, at its root.
  void MakeCurrent() const {
    ASSERT_EQ(dos::SetCurrentDrive(letter_), dos::kOk);
    ASSERT_EQ(dos::ChangeDir(std::string(1, letter_) + ":\\"), dos::kOk);
  }

  // Files and directories by their DOS names, written byte for byte on the host.
  void MakeDir(std::string_view dosPath) const { ASSERT_EQ(dos::MkDir(dosPath), dos::kOk); }
  void WriteFile(std::string_view dosPath, std::string_view bytes) const {
    std::ofstream out(dos::HostPath(dosPath), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << dosPath;
  }
  std::string ReadFile(std::string_view dosPath) const {
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(dos::HostPath(dosPath), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string HostPath(std::string_view dosPath) const { return dos::HostPath(dosPath); }

 private:
  char letter_;
  std::string root_;
};

class ScopedEnv {
 public:
  // No value removes the variable for the test, while an empty string sets it to empty.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // The old value is copied before the change, since setenv and unsetenv may invalidate the
    // pointer from getenv.
    if (const char* old = getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Just the pointer is kept, so the name must outlive this object, as a string literal does.
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace testing_support
