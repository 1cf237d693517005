#include "shell/hooks.h"

#include <algorithm>
#include <cstdint>

#include "platform/console/console.h"
#include "platform/core/breakflag.h"
#include "platform/core/runtime.h"
#include "shell/farewell.h"

namespace shell {
namespace {

// The state the hooks share with the browser's loop.
struct HookState {
  uint32_t ticksAtInstall = 0;
  uint32_t idleTicks = 0;  // kept while the timer hook is down
  bool timerHooked = false;
  bool clockOn = false;
  uint16_t startMode = 3;
  Program program = Program::kZavi;
};

HookState& S() {
  static HookState state;
  return state;
}

uint32_t (*tickSource)() = nullptr;

uint32_t Now() {
  return tickSource ? tickSource() : core::Ticks();
}

constexpr int kClockColumn = 73;

void OnBreak() {
  HookState& s = S();
  if (s.program == Program::kZavi && s.timerHooked) RemoveTimerHook();
  RemoveBreakHook();
  console::SetVideoMode(s.startMode);
  console::EndFullScreen();
  WriteBreakFarewell(s.program == Program::kZavi ? kZaviTitle : kRaradTitle);
  core::Exit(1);
}

}  // namespace

void InstallTimerHook() {
  HookState& s = S();
  s.ticksAtInstall = Now();
  s.idleTicks = 0;
  s.timerHooked = true;
  s.clockOn = false;
}

void RemoveTimerHook() {
  S().idleTicks = IdleTicks();
  S().timerHooked = false;
}

bool TimerHooked() {
  return S().timerHooked;
}
void ClockOn() {
  S().clockOn = true;
}
void ClockOff() {
  S().clockOn = false;
}
bool ClockShown() {
  return S().clockOn;
}

uint32_t IdleTicks() {
  const HookState& s = S();
  return s.timerHooked ? Now() - s.ticksAtInstall : s.idleTicks;
}

int ClockSleepMs() {
  if (!S().timerHooked || !S().clockOn) return -1;
  return (100 - core::CurrentTime().hundredths) * 10;
}

int MsUntilIdleTicks(uint32_t ticks) {
  if (!S().timerHooked) return -1;
  uint32_t now = IdleTicks();
  if (now >= ticks) return 0;
  // Ticks of 65536 / 1193182 s, rounded up so that the wait ends past the tick.
  uint64_t ms = ((ticks - now) * 65536000ULL + 1193181) / 1193182;
  return static_cast<int>(std::min<uint64_t>(ms, INT32_MAX));
}

std::string ClockText(const core::TimeOfDay& time) {
  auto two = [](int n, char pad) {
    return std::string(1, n < 10 ? pad : static_cast<char>('0' + n / 10 % 10)) +
           static_cast<char>('0' + n % 10);
  };
  return two(time.hour, ' ') + ":" + two(time.minute, '0') + ":" + two(time.second, '0');
}

// Straight into video memory, so that neither the cursor moves nor a narrow window
// scrolls; cut at the window's right edge.
void TimerTick() {
  if (!S().timerHooked || !S().clockOn) return;
  const console::WindowRect w = console::CurrentWindow();
  const std::string text = ClockText(core::CurrentTime());
  const uint8_t attr = console::TextAttr();
  for (size_t i = 0; i < text.size(); ++i) {
    int x = w.x1 + kClockColumn - 1 + static_cast<int>(i);
    if (x > w.x2) break;
    uint8_t* cell = console::CellAt(x, w.y1);
    cell[0] = static_cast<uint8_t>(text[i]);
    cell[1] = attr;
  }
}

void SetTickSourceForTests(uint32_t (*source)()) {
  tickSource = source;
}

void InstallBreakHook(uint16_t startMode, Program program) {
  HookState& s = S();
  s.startMode = startMode;
  s.program = program;
  s.timerHooked = false;
  core::SetBreakHandler(OnBreak);
  core::CatchInterruptSignal();
}

// SIGINT stays caught: a late break only raises the flag, which nobody acts on, instead
// of killing the program before it has put the terminal back.
void RemoveBreakHook() {
  core::ClearBreakHandler();
}

}  // namespace shell
