/*
 * A break is a single flag, so several requests before one poll run the handler only once.
 */
#include "platform/core/breakflag.h"

#include <csignal>

#include "platform/core/wakeup.h"

namespace core {
namespace {

volatile std::sig_atomic_t requested = 0;

std::function<void()>& Handler() {
  static std::function<void()> handler;
  return handler;
}

void OnInterrupt(int) {
  requested = 1;
  core::Wake();
}

}  // namespace

void RequestBreak() {
  requested = 1;
}
bool BreakRequested() {
  return requested != 0;
}
void ClearBreak() {
  requested = 0;
}

void SetBreakHandler(std::function<void()> handler) {
  Handler() = std::move(handler);
}
void ClearBreakHandler() {
  Handler() = nullptr;
}

void PollBreak() {
  if (!requested) return;
  // Lowered before the handler runs, so a break raised meanwhile stays pending for the next poll.
  requested = 0;
  // The handler runs from a copy, so it may replace or clear the installed one.
  if (auto h = Handler()) h();
}

void CatchInterruptSignal() {
  core::WakeFd();
  struct sigaction sa {};
  sa.sa_handler = OnInterrupt;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a blocked key read wakes up and sees the flag
  sigaction(SIGINT, &sa, nullptr);
}

}  // namespace core
