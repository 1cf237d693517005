// Entries of a host drive that a DOS disk cannot hold: links and special files.
#include <sys/stat.h>

#include "platform/dos/dos.h"

namespace dos {

bool IsLinkOrSpecial(std::string_view path) {
  std::string host = HostPath(path);
  struct stat st {};
  if (host.empty() || lstat(host.c_str(), &st) != 0) return false;
  return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

}  // namespace dos
