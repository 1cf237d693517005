// The two hooks both programs lean on: the timer (idle ticks for the screen saver and the
// clock in the top right corner while the browser waits for a key) and the Ctrl-Break
// hook that ends the program in order.
//
// The timer is the platform's tick count (18.2 ticks a second, from the monotonic clock),
// counted from the moment the hook is installed; the browser's idle loop sleeps until the
// clock or the idle count next needs it and then calls TimerTick() to draw the clock. A
// Ctrl-Break (Ctrl+C in the terminal, SIGINT from outside) raises a flag that the console
// acts on at the next key wait, so a break never lands inside a running operation.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/clock.h"

namespace shell {

// ---- Timer ----------------------------------------------------------------------------

// Idle ticks restart at 0; the clock stays off until ClockOn.
void InstallTimerHook();
// Idle ticks stop counting (and keep their last value).
void RemoveTimerHook();
bool TimerHooked();
void ClockOn();
void ClockOff();
bool ClockShown();

// Timer ticks since the timer hook was last installed.
uint32_t IdleTicks();

// What the timer does while the program idles: with the hook installed and the clock on,
// the time of day at column 73 of row 1 of the current window, in the current colours.
void TimerTick();

// How long the idle loop may sleep: until the clock's text next changes (-1 while the
// clock is not drawn), until the idle ticks reach `ticks` (-1 while the hook is down).
int ClockSleepMs();
int MsUntilIdleTicks(uint32_t ticks);

// The 8-character clock: hour with a leading blank below 10, minutes and seconds with a
// leading zero (" 9:05:07", "10:00:00").
std::string ClockText(const core::TimeOfDay& time);

// Tests pin the tick count; nullptr gives the platform's back.
void SetTickSourceForTests(uint32_t (*source)());

// ---- Ctrl-Break -----------------------------------------------------------------------

enum class Program { kZavi, kRarad };

// From here on a break ends the program: the timer hook comes down (ZAVI), the start text
// mode is set again, the full-screen session ends, the farewell with the program's title
// stays on the terminal, and the program ends with exit code 1 through its exit hooks
// (ZAVI's main course has one that goes back to the start directory).
void InstallBreakHook(uint16_t startMode, Program program = Program::kZavi);
// Breaks are ignored again (the normal way out is under way).
void RemoveBreakHook();

}  // namespace shell
