/*
 * Ticks come from a monotonic clock, the time of day and the date from the system's local time; a
 * source set by a test replaces the ticks or the time, not the date.
 */
#include "platform/core/clock.h"

#include <chrono>
#include <ctime>

namespace core {
namespace {

using Clock = std::chrono::steady_clock;
const Clock::time_point processStart = Clock::now();
TimeOfDay (*timeSource)() = nullptr;
uint32_t (*tickSource)() = nullptr;

}  // namespace

uint32_t Ticks() {
  if (tickSource) return tickSource();
  // Multiplying before dividing keeps the fraction: 1000000 microseconds give 18206512 millionths
  // of a tick, cut to 18.
  auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - processStart);
  // 1193182 Hz timer divided by 65536: 18.2065 ticks per second.
  return static_cast<uint32_t>(static_cast<unsigned long long>(elapsed.count()) * 1193182ULL /
                               65536ULL / 1000000ULL);
}

TimeOfDay CurrentTime() {
  if (timeSource) return timeSource();
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  // The milliseconds within the second, cut to hundredths: 567 gives 56.
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>((ms % 1000) / 10)};
}

Date CurrentDate() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

void SetTimeSourceForTests(TimeOfDay (*source)()) {
  timeSource = source;
}

void SetTickSourceForTests(uint32_t (*source)()) {
  tickSource = source;
}

}  // namespace core
