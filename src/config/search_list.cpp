// Files looked up along DOS search lists (the current directory and PATH).
#include "config/config.h"
#include "platform/dos/dos.h"

namespace config {

std::string JoinSearchDir(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (!path.empty() && path.back() != '\\' && path.back() != ':') path += '\\';
  return path + std::string(name);
}

std::string FindInSearchList(std::string_view fileName, std::string_view searchList) {
  size_t start = 0;
  // Each pass tries one directory. Empty items are skipped, since JoinSearchDir would turn one
  // into the bare name and so look in the current directory. For "C:\A;;D:" and the name X the
  // paths tried are C:\A\X and then D:X.
  while (start < searchList.size()) {
    size_t end = searchList.find(';', start);
    if (end == std::string_view::npos) end = searchList.size();
    std::string_view dir = searchList.substr(start, end - start);
    if (!dir.empty()) {
      std::string path = JoinSearchDir(dir, fileName);
      if (dos::FileExists(path)) return path;
    }
    // Steps past the separator; after the last item end is the list's size, so start passes it and
    // the loop ends.
    start = end + 1;
  }
  return {};
}

std::string FindProgram(std::string_view fileName, std::string_view searchList) {
  if (dos::FileExists(fileName)) return std::string(fileName);
  return FindInSearchList(fileName, searchList);
}

}  // namespace config
