/*
 * Feeds keys to a callback until it returns false; with an idle clock, the sleep time is asked
 * anew before each wait.
 */
#include "screen/toolkit/keyloop.h"

#include "platform/console/console.h"

namespace tk {

void RunKeyLoop(const std::function<bool(key::Code)>& onKey, const IdleClock* idle) {
  for (;;) {
    if (!idle) {
      if (!onKey(con::ReadKey())) return;
      continue;
    }
    std::optional<key::Code> k = con::WaitKey(idle->sleepMs());
    if (!k) {
      idle->wake();
    } else if (!onKey(*k)) {
      return;
    }
  }
}

}  // namespace tk
