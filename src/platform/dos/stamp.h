// Packed DOS stamps against host times (local time, two-second steps).
#pragma once

#include <cstdint>
#include <ctime>

namespace dos {

// Host times before 1980 read as 1-1-1980 0:00, after 2107 as the last stamp.
uint32_t StampFromTime(time_t when);
time_t TimeFromStamp(uint32_t stamp);

}  // namespace dos
