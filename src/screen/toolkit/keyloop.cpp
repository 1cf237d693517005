/*
 * Blocks for keys and passes them to a callback until it returns false.
 */
#include "screen/toolkit/keyloop.h"

#include "platform/console/console.h"

namespace toolkit {

void RunKeyLoop(const std::function<bool(keys::Code)>& onKey, const IdleClock* idle) {
  for (;;) {
    if (!idle) {
      if (!onKey(console::ReadKey())) return;
      continue;
    }
    // The sleep is asked for anew before each wait, as wake or a key may change it.
    std::optional<keys::Code> k = console::WaitKey(idle->sleepMs());
    if (!k) {
      idle->wake();
    } else if (!onKey(*k)) {
      return;
    }
  }
}

}  // namespace toolkit
