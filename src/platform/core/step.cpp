/*
 * One hook pointer, called directly in Step on the caller's thread.
 */
#include "platform/core/step.h"

namespace core {
namespace {

StepHook hook = nullptr;

}  // namespace

void SetStepHookForTests(StepHook set) {
  hook = set;
}

void Step(std::string_view step) {
  if (hook) hook(step);
}

}  // namespace core
