/*
 * Builds the box text of a failed file operation and names a description file in a fault.
 */
#include "fileops/not_done.h"

#include <string>

#include "descriptions/descript_ion.h"
#include "screen/toolkit/toolkit.h"

namespace fileops {

void ShowNotDone(std::string_view what, const dos::Fault& fault) {
  constexpr std::string_view kError = "GRESKA!!! ";
  std::string why = toolkit::FaultText(fault);
  // Cut so that the prefix shows once when what already begins with it.
  if (why.rfind(kError, 0) == 0) why.erase(0, kError.size());
  toolkit::ShowMessage(std::string(what) + " " + why);
}

dos::Fault DescriptionFault(int code, std::string_view directory) {
  // An empty canonical path falls back to the plain one.
  std::string path = dos::Canonical(descriptions::FilePath(directory));
  return {code, path.empty() ? descriptions::FilePath(directory) : path};
}

}  // namespace fileops
