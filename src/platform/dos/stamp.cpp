/*
 * Packs calendar fields into 32-bit stamps, unpacks them, and converts stamps to and from host
 * times in local time. Each stamp made here goes through PackStamp, which masks fields to their
 * width instead of checking them, so StampFromTime clamps the year first.
 */
#include "platform/dos/stamp.h"

#include <algorithm>

#include "platform/core/clock.h"
#include "platform/dos/dos.h"

namespace dos {

// Bits, high to low: date (year - 1980: 7, month: 4, day: 5), time (hours: 5,
// minutes: 6, seconds / 2: 5).
uint32_t PackStamp(int year, int month, int day, int hour, int minute, int second) {
  // 1 January 1980, 0:00 gives date 0021h and stamp 00210000h. Year 2108 would wrap round to 1980.
  uint32_t date = (static_cast<uint32_t>(year - 1980) & 0x7F) << 9 |
                  (static_cast<uint32_t>(month) & 0x0F) << 5 | (static_cast<uint32_t>(day) & 0x1F);
  uint32_t time = (static_cast<uint32_t>(hour) & 0x1F) << 11 |
                  (static_cast<uint32_t>(minute) & 0x3F) << 5 |
                  (static_cast<uint32_t>(second / 2) & 0x1F);
  return date << 16 | time;
}

StampParts UnpackStamp(uint32_t stamp) {
  uint32_t date = stamp >> 16, time = stamp & 0xFFFF;
  return {static_cast<int>(date >> 9) + 1980, static_cast<int>(date >> 5 & 0x0F),
          static_cast<int>(date & 0x1F),      static_cast<int>(time >> 11),
          static_cast<int>(time >> 5 & 0x3F), static_cast<int>(time & 0x1F) * 2};
}

uint32_t NowStamp() {
  core::Date d = core::CurrentDate();
  core::TimeOfDay t = core::CurrentTime();
  return PackStamp(d.year, d.month, d.day, t.hour, t.minute, t.second);
}

uint32_t StampFromTime(time_t when) {
  struct tm local {};
  localtime_r(&when, &local);
  int year = local.tm_year + 1900;
  // Seven bits of year reach from 1980 to 1980 + 127 = 2107.
  if (year < 1980) return PackStamp(1980, 1, 1, 0, 0, 0);
  if (year > 2107) return PackStamp(2107, 12, 31, 23, 59, 58);
  return PackStamp(year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                   local.tm_sec);
}

time_t TimeFromStamp(uint32_t stamp) {
  StampParts p = UnpackStamp(stamp);
  struct tm local {};
  local.tm_year = p.year - 1900;
  // A stamp of 0 holds month 0 and day 0, which mktime would carry back into November 1979; raised
  // to 1, they give 1 January 1980.
  local.tm_mon = std::max(p.month, 1) - 1;
  local.tm_mday = std::max(p.day, 1);
  local.tm_hour = p.hour;
  local.tm_min = p.minute;
  local.tm_sec = p.second;
  // A negative value makes mktime work out whether summer time applies.
  local.tm_isdst = -1;
  return mktime(&local);
}

}  // namespace dos
