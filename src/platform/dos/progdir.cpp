#include "platform/dos/progdir.h"

#include <filesystem>
#include <system_error>

#include "platform/dos/dos.h"

namespace dos {

std::string ProgramDirectory() {
  std::error_code error;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  return DosPathOf(exe.parent_path().string());
}

}  // namespace dos
