// Looking up one name in the description file of a directory, and testing whether a
// directory can be entered.
#include "descriptions/descript_ion.h"
#include "platform/dos/dos.h"
#include "screen/picker/picker.h"
#include "text/text.h"

namespace picker {

std::string DescriptionOf(std::string_view directory, std::string_view name) {
  return descriptions::Lookup(descriptions::FilePath(text::WithBackslash(directory)), name);
}

std::string DescriptionInCurrentDir(std::string_view name) {
  return descriptions::Lookup(descriptions::FilePath(""), name);
}

bool DirectoryReachable(std::string_view path) {
  std::string home = dos::CurrentDir();
  bool reached = dos::ChangeDir(path) == dos::kOk;
  dos::ChangeDir(home);
  return reached;
}

}  // namespace picker
