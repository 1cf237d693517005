#include "screen/toolkit/keyloop.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/console/headless.h"
#include "platform/core/breakflag.h"

namespace {

using Keys = std::vector<keys::Code>;

TEST(KeyLoop, HandsEachKeyOnUntilTheHandlerIsDone) {
  console::HeadlessBackend screen;
  screen.PushKeys({'a', 'b', keys::kEsc, 'c'});
  Keys seen;
  toolkit::RunKeyLoop([&](keys::Code k) {
    seen.push_back(k);
    return k != keys::kEsc;
  });
  EXPECT_EQ(seen, (Keys{'a', 'b', keys::kEsc}));
  EXPECT_EQ(screen.PendingKeys(), 1u);
  EXPECT_TRUE(screen.Waits().empty());  // without an idle clock: the plain key wait
}

// With an idle clock the wait sleeps as long as the clock says, and the clock has its turn
// each time the wait ends without a key.
TEST(KeyLoop, IdleClockSetsTheSleepAndWakesWithoutAKey) {
  console::HeadlessBackend screen;
  int sleep = 700, wakes = 0;
  screen.onEmptyPoll = [&] {
    if (wakes == 1) screen.PushKey(keys::kEsc);  // read at the wait after the next
  };
  toolkit::IdleClock idle{[&] { return sleep; },
                          [&] {
                            ++wakes;
                            sleep = 300;
                          }};
  Keys seen;
  toolkit::RunKeyLoop(
      [&](keys::Code k) {
        seen.push_back(k);
        return false;
      },
      &idle);
  EXPECT_EQ(wakes, 2);
  EXPECT_EQ(screen.Waits(), (std::vector<int>{700, 300, 300}));
  EXPECT_EQ(seen, Keys{keys::kEsc});
}

// A break pending at the wait runs the installed handler first, in every screen alike.
TEST(KeyLoop, APendingBreakRunsTheHandlerBeforeTheKey) {
  console::HeadlessBackend screen;
  screen.PushKey('x');
  int breaks = 0;
  core::SetBreakHandler([&] { ++breaks; });
  core::RequestBreak();
  toolkit::IdleClock idle{[] { return 1000; }, [] {}};
  toolkit::RunKeyLoop([](keys::Code) { return false; }, &idle);
  core::ClearBreakHandler();
  EXPECT_EQ(breaks, 1);
  EXPECT_EQ(screen.PendingKeys(), 0u);
}

}  // namespace
