#include "entry_forms/store_notices.h"

#include "catalogue/session/session.h"
#include "screen/toolkit/toolkit.h"

namespace entry_forms {
namespace {

std::string NameOf(const std::string& path) {
  return path.substr(path.rfind('\\') + 1);
}

}  // namespace

std::string DamagedTailText(const std::string& file, const std::string& side) {
  return "OPREZ!!! Nepotpun zapis s kraja " + NameOf(file) + " spremljen je u " + NameOf(side) +
         ".";
}

void ShowStoreNotices() {
  session::SetNotices({
      .waiting =
          [](const std::function<void()>& wait) { toolkit::ShowWhile(kCatalogueBusyText, wait); },
      .damagedTail =
          [](const std::string& file, const std::string& side) {
            toolkit::ShowMessage(DamagedTailText(file, side));
          },
  });
}

}  // namespace entry_forms
