// One shape for every screen that waits for keys: the browser's panel, help, forms, lists
// and prompts. The console's key wait runs the Ctrl-Break handler and repaints after the
// terminal's size changed; an idle clock, where a screen has one, says how long the wait
// may sleep and what to do each time it wakes without a key. Between keys the program
// sleeps in the terminal's key wait, never in a polling loop.
#pragma once

#include <functional>

#include "platform/keys/keys.h"

namespace toolkit {

struct IdleClock {
  // Milliseconds until the idle work next needs a turn; -1 when it needs none.
  std::function<int()> sleepMs;
  // The wait ended without a key (its time ran out, or a signal cut it short).
  std::function<void()> wake;
};

// Hands each key to onKey until onKey returns false.
void RunKeyLoop(const std::function<bool(keys::Code)>& onKey, const IdleClock* idle = nullptr);

}  // namespace toolkit
