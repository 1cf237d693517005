// What the host knows of entries that DOS names cannot tell: links, special files, and
// one file reached by two paths.
#include <sys/stat.h>

#include "platform/dos/dos.h"

namespace dos {

bool IsLinkOrSpecial(std::string_view path) {
  std::string host = HostPath(path);
  struct stat st {};
  if (host.empty() || lstat(host.c_str(), &st) != 0) return false;
  return !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

bool SameEntry(std::string_view a, std::string_view b) {
  std::string hostA = HostPath(a), hostB = HostPath(b);
  if (hostA.empty() || hostB.empty()) {
    std::string ca = Canonical(a);
    return !ca.empty() && ca == Canonical(b);
  }
  struct stat sa {
  }, sb{};
  if (stat(hostA.c_str(), &sa) != 0 || stat(hostB.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace dos
