/*
 * Checks a member path by its first character, then for control bytes, then part by part between
 * separators.
 */
#include "archive_readers/member_path.h"

namespace archive_readers {

bool SafeMemberPath(std::string_view path) {
  if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
  for (char c : path) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  }
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = path.size();
    // Parts are compared whole: "a..b" passes, "a/../b" fails.
    if (path.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace archive_readers
