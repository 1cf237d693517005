// A moment given in local time, as the Unix time the host keeps: what archivers of Unix
// and Windows store, which the readers turn into local DOS stamps.
#pragma once

#include <cstdint>
#include <ctime>

namespace testing_support {

inline time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  struct tm t {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;
  return mktime(&t);
}

// The same moment as 100 ns steps since 1601, as Windows keeps it.
inline uint64_t WindowsTime(time_t unix) {
  return (static_cast<uint64_t>(unix) + 11'644'473'600u) * 10'000'000u;
}

}  // namespace testing_support
