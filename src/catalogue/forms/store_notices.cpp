/*
 * Hands the record store two callbacks, so that its waiting and its damaged-file warnings appear
 * in toolkit boxes.
 */
#include "catalogue/forms/store_notices.h"

#include "catalogue/image/session.h"
#include "screen/toolkit/toolkit.h"

namespace cat {
namespace {

std::string NameOf(const std::string& path) {
  // Without a backslash rfind gives npos, and npos + 1 wraps to 0, so a bare name comes back
  // whole.
  return path.substr(path.rfind('\\') + 1);
}

}  // namespace

std::string DamagedTailText(const std::string& file, const std::string& side) {
  return "OPREZ!!! Nepotpun zapis s kraja " + NameOf(file) + " spremljen je u " + NameOf(side) +
         ".";
}

void ShowStoreNotices() {
  rec::SetNotices({
      .waiting = [](const std::function<void()>& wait) { tk::ShowWhile(kCatalogueBusyText, wait); },
      .damagedTail = [](const std::string& file,
                        const std::string& side) { tk::ShowMessage(DamagedTailText(file, side)); },
  });
}

}  // namespace cat
