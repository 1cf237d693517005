/*
 * Finds the running program's directory through the /proc/self/exe link and gives it, or the data
 * directory relative to it, as a DOS path. When the link cannot be read, both results are empty.
 */
#include "platform/dos/progdir.h"

#include <filesystem>
#include <system_error>

#include "platform/dos/dos.h"

namespace dos {
namespace {

std::filesystem::path ProgramHostDirectory() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : exe.parent_path();
}

}  // namespace

std::string ProgramDirectory() {
  std::filesystem::path dir = ProgramHostDirectory();
  return dir.empty() ? std::string() : DosPathOf(dir.string());
}

std::string ProgramDataDirectory() {
  std::filesystem::path dir = ProgramHostDirectory();
  if (dir.empty()) return {};
  // Relative to the program's directory, so that an installed tree may be moved (DESTDIR).
  std::filesystem::path data = (dir / DORVEX_DATA_FROM_BIN).lexically_normal();
  std::error_code error;
  // The error argument keeps a failed lookup from throwing; dir then stays the program's
  // directory.
  if (std::filesystem::is_directory(data, error)) dir = data;
  return DosPathOf(dir.string());
}

}  // namespace dos
