// Looking up one name in a DESCRIPT.ION file, and testing whether a directory can be
// entered.
#include <algorithm>

#include "platform/dos/dos.h"
#include "platform/dos/files.h"
#include "screen/picker/picker.h"
#include "text/text.h"

namespace pick {
namespace {

constexpr size_t kDescriptionWidth = 40;

std::string Lookup(const std::string& file, std::string_view name) {
  if (!name.empty() && name.back() == '.') name.remove_suffix(1);
  dos::TextFile text;
  if (text.OpenRead(file) != dos::kOk) return {};
  std::string key = std::string(name) + " ";
  std::string line;
  while (text.ReadLine(line)) {
    std::erase(line, '\r');
    if (line.size() >= key.size() && txt::ComparePrefixNoCase(key, line) == 0) {
      return DescriptionText(line, name.size(), 60);
    }
  }
  return {};
}

}  // namespace

std::string DescriptionText(std::string_view line, size_t nameLength, size_t window) {
  if (nameLength + 1 >= line.size()) return {};
  std::string_view rest = line.substr(nameLength + 1, window);
  size_t first = rest.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(rest.substr(first, kDescriptionWidth));
}

std::string DescriptionOf(std::string_view directory, std::string_view name) {
  return Lookup(txt::WithBackslash(directory) + "descript.ion", name);
}

std::string DescriptionInCurrentDir(std::string_view name) {
  return Lookup("descript.ion", name);
}

bool DirectoryReachable(std::string_view path) {
  std::string home = dos::CurrentDir();
  bool reached = dos::ChangeDir(path) == dos::kOk;
  dos::ChangeDir(home);
  return reached;
}

}  // namespace pick
