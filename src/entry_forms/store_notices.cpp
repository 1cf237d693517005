/*
 * Answers two events of the catalogue session: the wait for a lock another program holds, and a
 * damaged file end. One setup answers with boxes, the other passes lines to the caller's writer,
 * and both take the damage text from the same function. Each hands its callbacks to
 * session::SetNotices, so it has to run before the work whose notices are to be seen.
 */
#include "entry_forms/store_notices.h"

#include <chrono>
#include <memory>
#include <set>

#include "platform/core/breakflag.h"
#include "screen/toolkit/toolkit.h"

namespace entry_forms {
namespace {

constexpr int kWaitStepMs = 250;  // a look at the lock, and at the keyboard, this often

// Without a backslash rfind gives npos, and npos + 1 wraps to 0, so the whole text is kept.
std::string NameOf(const std::string& path) {
  return path.substr(path.rfind('\\') + 1);
}

bool WaitForCatalogue(const session::LockWait& lock) {
  const auto start = std::chrono::steady_clock::now();
  // A callable, so that each call counts the seconds anew; they are cut, not rounded: 2.9 s shows
  // as 2.
  auto text = [&] {
    auto waited = std::chrono::steady_clock::now() - start;
    return CatalogueBusyText(
        static_cast<long>(std::chrono::duration_cast<std::chrono::seconds>(waited).count()),
        lock.holder());
  };
  return toolkit::ShowWhileWaiting(text, lock.take, kWaitStepMs);
}

}  // namespace

std::string CatalogueBusyText(long seconds, int holder) {
  std::string text = std::string(kCatalogueBusyText) + " " + std::to_string(seconds) + " s";
  if (holder > 0) text += " (PID " + std::to_string(holder) + ")";
  return text + " ESC-Odustani";
}

std::string DamagedTailText(const std::string& file, const std::string& side, session::Tail tail) {
  if (tail == session::Tail::kFound) {
    return "OPREZ!!! Nepotpun zapis s kraja " + NameOf(file) +
           "; sljedeca promjena spremit ce ga u " + NameOf(side) + ".";
  }
  return "OPREZ!!! Nepotpun zapis s kraja " + NameOf(file) + " spremljen je u " + NameOf(side) +
         ".";
}

void ShowStoreNotices() {
  // Shared, because the callback outlives this function and its copies must see one set.
  auto shown = std::make_shared<std::set<std::string>>();  // damaged files told of
  session::SetNotices({
      .waiting = WaitForCatalogue,
      .damagedTail =
          [shown](const std::string& file, const std::string& side, session::Tail tail) {
            // Bytes kept aside are told each time, and the file is forgotten so that later damage
            // to it is told again.
            if (tail == session::Tail::kKept) {
              shown->erase(file);
            } else if (!shown->insert(file).second) {
              return;
            }
            toolkit::ShowMessage(DamagedTailText(file, side, tail));
          },
  });
}

void StoreNoticesAsLines(std::function<void(const std::string&)> writeLine, bool tails) {
  session::Notices notices;
  notices.waiting = [writeLine](const session::LockWait& lock) {
    // Written once, before the tries begin.
    writeLine(kCatalogueBusyText);
    while (!lock.take(kWaitStepMs)) core::PollBreak();
    return true;
  };
  if (tails) {
    notices.damagedTail = [writeLine](const std::string& file, const std::string& side,
                                      session::Tail tail) {
      writeLine(DamagedTailText(file, side, tail));
    };
  }
  session::SetNotices(std::move(notices));
}

}  // namespace entry_forms
