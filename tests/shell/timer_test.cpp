/*
 * Checks the clock and idle count that a timer hook drives, without waiting for real time. The
 * fixture replaces the time of day and the tick count with functions returning two variables; a
 * test sets these, calls shell::TimerTick() itself where a tick should draw, and reads the result
 * from the headless screen. The hook and the clock switch live outside the fixture, so teardown
 * undoes them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "platform/console/console.h"
#include "platform/console/headless.h"
#include "shell/hooks.h"

namespace {

// Like pinnedTicks, it keeps its value from one test to the next: a test that depends on it must
// set it first.
core::TimeOfDay pinnedTime;
core::TimeOfDay PinnedTime() {
  return pinnedTime;
}

uint32_t pinnedTicks = 0;
uint32_t PinnedTicks() {
  return pinnedTicks;
}

class Timer : public testing::Test {
 protected:
  void SetUp() override {
    core::SetTimeSourceForTests(PinnedTime);
    shell::SetTickSourceForTests(PinnedTicks);
  }
  void TearDown() override {
    shell::ClockOff();
    shell::RemoveTimerHook();
    shell::SetTickSourceForTests(nullptr);
    core::SetTimeSourceForTests(nullptr);
  }

  // A member, so it exists before SetUp and outlives TearDown, which still switches the clock off.
  console::HeadlessBackend screen_;
};

struct ClockCase {
  core::TimeOfDay time;
  const char* shown;
};

class ClockAt : public Timer, public testing::WithParamInterface<ClockCase> {};

TEST_P(ClockAt, FillsColumns73To80OfRow1InTheCurrentColours) {
  pinnedTime = GetParam().time;
  // Differs from the 0x07 expected in column 72, so colours spilling left of the clock would show.
  console::SetTextAttr(0x1E);
  console::GotoXY(5, 7);
  shell::InstallTimerHook();
  shell::ClockOn();
  shell::TimerTick();
  EXPECT_EQ(screen_.Text(73, 1, 8), GetParam().shown);
  EXPECT_EQ(screen_.Text(1, 1, 72), std::string(72, ' '));
  for (int x = 73; x <= 80; ++x) EXPECT_EQ(screen_.AttrAt(x, 1), 0x1E) << x;
  EXPECT_EQ(screen_.AttrAt(72, 1), 0x07);
  EXPECT_EQ(console::WhereX(), 5);  // the cursor stays where the program left it
  EXPECT_EQ(console::WhereY(), 7);
}

// The hour is padded with a blank, minutes and seconds with a zero; hundredths are dropped, not
// rounded, so 0:00:09.50 still shows 9 seconds.
INSTANTIATE_TEST_SUITE_P(Times, ClockAt,
                         testing::Values(ClockCase{{9, 5, 7, 0}, " 9:05:07"},
                                         ClockCase{{10, 0, 0, 0}, "10:00:00"},
                                         ClockCase{{0, 0, 9, 50}, " 0:00:09"},
                                         ClockCase{{23, 59, 59, 99}, "23:59:59"}),
                         [](const testing::TestParamInfo<ClockCase>& c) {
                           const core::TimeOfDay& at = c.param.time;
                           char name[32];
                           // GoogleTest needs unique names without blanks or colons, so the shown
                           // text cannot serve: {9, 5, 7, 0} becomes At09_05_07_00.
                           std::snprintf(name, sizeof name, "At%02d_%02d_%02d_%02d", at.hour,
                                         at.minute, at.second, at.hundredths);
                           return std::string(name);
                         });

TEST_F(Timer, ClockOnlyWhileHookedAndSwitchedOn) {
  pinnedTime = {12, 34, 56, 0};
  shell::InstallTimerHook();  // the clock starts switched off
  shell::TimerTick();
  EXPECT_EQ(screen_.Text(73, 1, 8), std::string(8, ' '));
  shell::ClockOn();
  shell::RemoveTimerHook();
  shell::TimerTick();
  EXPECT_EQ(screen_.Text(73, 1, 8), std::string(8, ' '));
  shell::InstallTimerHook();
  // Needed again, since installing the hook switches the clock off.
  shell::ClockOn();
  shell::TimerTick();
  EXPECT_EQ(screen_.Text(73, 1, 8), "12:34:56");
}

TEST_F(Timer, ClockFollowsTheCurrentWindowAndNeverScrollsIt) {
  pinnedTime = {9, 5, 7, 0};
  console::Window(1, 4, 80, 4);  // one row: a write past its end would scroll it
  shell::InstallTimerHook();
  shell::ClockOn();
  shell::TimerTick();
  // Row 1 of the window is row 4 of the screen.
  EXPECT_EQ(screen_.Text(73, 4, 8), " 9:05:07");
  EXPECT_EQ(screen_.Text(73, 1, 8), std::string(8, ' '));
}

TEST_F(Timer, IdleTicksCountFromTheInstall) {
  pinnedTicks = 1000;
  shell::InstallTimerHook();
  EXPECT_EQ(shell::IdleTicks(), 0u);
  pinnedTicks = 1182;  // ten seconds
  EXPECT_EQ(shell::IdleTicks(), 182u);
  shell::RemoveTimerHook();
  pinnedTicks = 5000;
  // A count still running would give 5000 - 1000 = 4000.
  EXPECT_EQ(shell::IdleTicks(), 182u);  // stopped with the hook
  shell::InstallTimerHook();
  EXPECT_EQ(shell::IdleTicks(), 0u);
  pinnedTicks = 5001;
  EXPECT_EQ(shell::IdleTicks(), 1u);
}

TEST_F(Timer, IdleTicksCarryOverTheWrapOfTheTickCount) {
  pinnedTicks = 0xFFFFFFF0u;
  shell::InstallTimerHook();
  pinnedTicks = 0x10;
  // 16 ticks up to the wrap and 16 after it: the unsigned difference 0x10 - 0xFFFFFFF0 is 0x20.
  EXPECT_EQ(shell::IdleTicks(), 0x20u);
}

TEST_F(Timer, InstallingTheHookSwitchesTheClockOff) {
  shell::InstallTimerHook();
  shell::ClockOn();
  EXPECT_TRUE(shell::ClockShown());
  shell::InstallTimerHook();
  EXPECT_FALSE(shell::ClockShown());
  EXPECT_TRUE(shell::TimerHooked());
}

// The idle loop sleeps until the clock's text changes and until the idle count reaches a
// mark, in milliseconds rounded up to the tick.
TEST_F(Timer, SleepsUntilTheNextSecondAndUntilATick) {
  EXPECT_EQ(shell::ClockSleepMs(), -1);  // no hook
  EXPECT_EQ(shell::MsUntilIdleTicks(100), -1);
  pinnedTicks = 500;
  shell::InstallTimerHook();
  EXPECT_EQ(shell::ClockSleepMs(), -1);  // the clock is off
  shell::ClockOn();
  pinnedTime = {9, 5, 7, 0};
  EXPECT_EQ(shell::ClockSleepMs(), 1000);
  pinnedTime = {9, 5, 7, 99};
  // One hundredth is left of the second.
  EXPECT_EQ(shell::ClockSleepMs(), 10);
  EXPECT_EQ(shell::MsUntilIdleTicks(1), 55);        // one tick: 54.9 ms
  EXPECT_EQ(shell::MsUntilIdleTicks(1092), 59979);  // 59978.6
  pinnedTicks = 500 + 1092;
  EXPECT_EQ(shell::MsUntilIdleTicks(1092), 0);
  pinnedTicks = 500 + 2000;
  // 908 ticks past the mark the wait stays 0; an unchecked unsigned 1092 - 2000 would wrap to a
  // huge one.
  EXPECT_EQ(shell::MsUntilIdleTicks(1092), 0);
}

}  // namespace
