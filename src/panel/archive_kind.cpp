// Which archive reader a file name goes to.
#include "panel/panel.h"
#include "text/text.h"

namespace panel {

ArchiveKind ArchiveKindOf(std::string_view dosName) {
  std::string name = text::UpperText(dosName);
  auto has = [&](std::string_view ext) { return name.find(ext, 1) != std::string::npos; };
  // A volume extension: the letter and two digits (NAME.A01, NAME.R00).
  auto volume = [&](char letter) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (size_t at = name.find('.', 1); at != std::string::npos; at = name.find('.', at + 1)) {
      if (at + 3 < name.size() && name[at + 1] == letter && digit(name[at + 2]) &&
          digit(name[at + 3])) {
        return true;
      }
    }
    return false;
  };
  if (has(".ZIP")) return ArchiveKind::kZip;
  if (has(".ARC")) return ArchiveKind::kArc;
  if (has(".ARJ") || volume('A')) return ArchiveKind::kArj;
  if (has(".RAR") || volume('R')) return ArchiveKind::kRar;
  return ArchiveKind::kNone;
}

}  // namespace panel
