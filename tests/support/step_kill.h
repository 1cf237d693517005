// The named steps of the writes (core::Step) in tests: which steps a piece of work passes,
// and a forked child that kills itself at exactly one of them.
#pragma once

#include <signal.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/step.h"

namespace testing_support {

inline std::vector<std::string> stepsPassed;
inline int stepsToKill = 0;

// The steps work passes, in order.
inline std::vector<std::string> StepsOf(const std::function<void()>& work) {
  stepsPassed.clear();
  core::SetStepHookForTests([](std::string_view step) { stepsPassed.emplace_back(step); });
  work();
  core::SetStepHookForTests(nullptr);
  return stepsPassed;
}

// From here the process kills itself at its step-th step (1 the next).
inline void KillAtStep(int step) {
  stepsToKill = step;
  core::SetStepHookForTests([](std::string_view) {
    if (--stepsToKill == 0) raise(SIGKILL);
  });
}

}  // namespace testing_support
