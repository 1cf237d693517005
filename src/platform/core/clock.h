// The PC's clocks as the system sees them: the timer tick count (18.2 ticks a second,
// counted from a monotonic clock) and the local time of day and date.
#pragma once

#include <cstdint>

namespace core {

// Ticks since the process started, at 1193182 / 65536 ticks a second.
uint32_t Ticks();

struct TimeOfDay {
  int hour, minute, second, hundredths;
};
struct Date {
  int year, month, day, weekday;  // weekday 0 = Sunday
};

TimeOfDay CurrentTime();
Date CurrentDate();

// Tests pin the time of day, or the tick count; nullptr gives the real clock back.
void SetTimeSourceForTests(TimeOfDay (*source)());
void SetTickSourceForTests(uint32_t (*source)());

}  // namespace core
